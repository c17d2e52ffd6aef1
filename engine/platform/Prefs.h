#pragma once
// Persistent key-value preference store (ints, floats, strings).
//
// The file is a JSON document written atomically (temp file, fsync, rename), so a crash at any
// moment leaves either the previous or the new contents. A file that cannot be read is moved aside
// as "<file>.corrupt-<n>" and the store starts from what could be recovered: every entry that reads
// cleanly, and for a damaged document every whole entry line (Save writes one entry per line).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class Prefs {
public:
    // An empty path gives an in-memory store: Save() succeeds and writes nothing.
    explicit Prefs(std::filesystem::path file);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes every entry to the file. Returns false if it could not; the first failure of a run of
    // failures is logged with its reason, the later ones are not.
    bool Save();
    // The last save failed: what is stored now lives in memory only.
    bool lastSaveFailed() const { return lastSaveFailed_; }
    const std::filesystem::path& file() const { return file_; }

    // The store app code uses; an in-memory one until SetGlobal is called.
    static Prefs& Global();
    static void SetGlobal(std::unique_ptr<Prefs> prefs);

private:
    using Value = std::variant<int, float, std::string>;
    void load();
    void recoverLines(const std::string& text);
    bool keepAside(const std::string& reason);
    bool saveFailed(const std::string& why);

    std::filesystem::path file_;
    std::map<std::string, Value> entries_;
    // Set when an unreadable file could not be moved aside: saving would destroy it.
    bool saveBlocked_ = false;
    bool lastSaveFailed_ = false;
};

}  // namespace engine
