#pragma once
// The pipeline: recipe files in, pictures and sounds out. Each entry stands alone, so one broken
// entry is reported and the others are still written.
#include <filesystem>
#include <string>
#include <vector>

namespace forge {

class GlyphSource;

struct Diagnostic {
    std::string file;
    int line = 0, column = 0;
    std::string path;  // JSON path inside the file, e.g. pictures[3].layers[1].radius
    std::string message;
    std::string text() const;  // "file:line:column: error: path: message"
};

struct ForgeOptions {
    std::filesystem::path outDir;
    std::vector<std::filesystem::path> fontDirs{"/usr/share/fonts"};
};

struct ForgeReport {
    std::vector<Diagnostic> errors;
    std::vector<std::string> written;  // outputs, relative to outDir
};

// One recipe text; `fileLabel` names it in messages.
void forgeRecipe(const std::string& fileLabel, const std::string& text, const ForgeOptions& options, GlyphSource& glyphs,
                 ForgeReport& report);
ForgeReport forgeFiles(const std::vector<std::filesystem::path>& recipes, const ForgeOptions& options);

}  // namespace forge
