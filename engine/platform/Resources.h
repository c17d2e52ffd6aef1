#pragma once
// Resources addressed by path under one root folder ("Texts", "PC_Cards/Animales/dog"), without
// extension. Paths that could leave the root ("..", absolute) are refused.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // Text resources may be .txt, .csv or .json (tried in that order).
    static std::optional<std::string> LoadText(const std::string& path);
    static bool TextExists(const std::string& path);
    // (name, text) of every text file directly inside folder, in name order.
    static std::vector<std::pair<std::string, std::string>> LoadAllTexts(const std::string& folder);

    // The file for path with the first extension (".png") that exists. Quiet when missing.
    static std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                         std::initializer_list<const char*> exts);
    // Resource paths ("folder/name") of every file with one of exts directly inside folder, in name order.
    static std::vector<std::string> ListAll(const std::string& folder, std::initializer_list<const char*> exts);

    static bool SpriteExists(const std::string& path);
    static std::optional<std::filesystem::path> SpriteFile(const std::string& path);

    // Whether path is a relative resource path that stays under the root.
    static bool IsSafePath(const std::string& path, bool allowEmpty = false);
};

}  // namespace engine
