#pragma once
// File writers with no time stamps or other run-dependent bytes.
#include <filesystem>
#include <string>
#include <vector>

namespace forge {

// Writes 8-bit RGBA. Throws std::runtime_error.
void writePng(const std::filesystem::path& file, const std::vector<unsigned char>& rgba, int w, int h);
// Writes 16-bit PCM mono. Samples beyond -1..1 are clipped. Throws std::runtime_error.
void writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate);
// Replaces the file only when its bytes change, so timestamps of unchanged outputs stay put.
void writeIfChanged(const std::filesystem::path& file, const std::string& bytes);

}  // namespace forge
