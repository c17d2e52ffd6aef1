#pragma once
// Replaces a file's contents so that a crash at any moment leaves either the old file or the new
// one, never a mix: the text goes to a temporary file beside it, is synced, renamed over the old
// one, and the folder is synced so the rename itself holds.
#include <filesystem>
#include <string>

namespace engine {

// Creates the folder when needed. On failure returns false, leaves the old file as it was and
// says why in `why` (when given).
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* why = nullptr);

}  // namespace engine
