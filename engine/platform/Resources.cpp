/*
 * Turns extensionless resource paths into files under one root folder, then reads or lists them. A
 * path first passes the textual test in IsSafePath; find (one file) or scan (a whole folder) then
 * builds real paths from a copy of the root and drops those that resolve outside it. The root is
 * shared state behind a mutex, so SetRoot may run while workers load. LoadText and SpriteFile log
 * a missing file, while FindFile and the existence tests stay quiet about it.
 */
#include "engine/platform/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order is the priority: with both a.txt and a.json present, a.txt is used.
constexpr std::initializer_list<const char*> kTextExts = {".txt", ".csv", ".json"};
constexpr std::initializer_list<const char*> kSpriteExts = {".png"};

// Workers (remote configuration, picture loads) read the root while the main thread may set it.
std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}
// Hands out the shared object itself, so the caller must hold rootMutex while using it. A relative
// root such as the default resolves against the working directory.
fs::path& rootStorage() {
    static fs::path root = "resources";
    return root;
}
// Returns a copy made under the lock, so callers can do slow file work without holding the mutex.
fs::path rootSlot() {
    std::lock_guard lock(rootMutex());
    return rootStorage();
}

std::string extList(std::initializer_list<const char*> exts) {
    std::string s;
    for (const char* e : exts) s += (s.empty() ? "" : ", ") + std::string(e);
    return s;
}

// Symlinks inside the root must not lead out of it either.
bool insideRoot(const fs::path& file) {
    std::error_code ec;
    // Both sides are resolved before comparing; a path that cannot be resolved counts as outside.
    fs::path r = fs::weakly_canonical(rootSlot(), ec);
    if (ec) return false;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // Compares whole components: with root /data/res, the file /data/res/a.txt matches to the
    // root's end, while /data/res2/a.txt stops at "res" against "res2" and is refused.
    auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    // A root ending in a slash can have an empty last component, which need not match anything in
    // the file's path.
    return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool checkPath(const std::string& path, bool allowEmpty, const char* what) {
    if (Resources::IsSafePath(path, allowEmpty)) return true;
    Log::error(std::string("Resources: refused ") + what + " path \"" + path +
               "\": resource paths are relative, without \"..\", and stay under the root");
    return false;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::stringstream buf;
    buf << in.rdbuf();
    // The state of buf is ignored on purpose: an empty file sets its failbit, yet counts as read
    // and gives an empty string.
    if (in.bad()) return std::nullopt;
    return buf.str();
}

std::optional<fs::path> find(const std::string& path, std::initializer_list<const char*> exts) {
    const fs::path base = rootSlot() / path;
    for (const char* ext : exts) {
        fs::path candidate = base;
        // += appends plain text, so "dog.v2" becomes "dog.v2.png"; replace_extension would lose
        // ".v2".
        candidate += ext;
        if (isRegularFile(candidate) && insideRoot(candidate)) return candidate;
    }
    // An empty extension list means that path already names the complete file.
    if (exts.size() == 0 && isRegularFile(base) && insideRoot(base)) return base;
    return std::nullopt;
}

// The comparison is case-sensitive: ".PNG" does not match ".png".
bool hasExt(const fs::path& p, std::initializer_list<const char*> exts) {
    const std::string e = p.extension().string();
    return std::any_of(exts.begin(), exts.end(), [&](const char* x) { return e == x; });
}

// Files directly inside folder with one of exts, keyed by stem; the earlier extension wins a tie.
std::map<std::string, fs::path> scan(const std::string& folder, std::initializer_list<const char*> exts) {
    std::map<std::string, fs::path> found;
    const fs::path root = rootSlot();
    const fs::path dir = folder.empty() ? root : root / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || !insideRoot(dir)) return found;
    // Rank is the extension's index in exts, kept per stem because directory order is unspecified.
    // If a.csv (1) comes before a.txt (0), the second replaces the first; in the reverse order
    // a.csv is ignored.
    std::map<std::string, size_t> rank;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!hasExt(p, exts) || !isRegularFile(p) || !insideRoot(p)) continue;
        const std::string stem = p.stem().string();
        const std::string e = p.extension().string();
        size_t r = static_cast<size_t>(
            std::find_if(exts.begin(), exts.end(), [&](const char* x) { return e == x; }) - exts.begin());
        auto at = rank.find(stem);
        if (at == rank.end() || r < at->second) {
            rank[stem] = r;
            found[stem] = p;
        }
    }
    // A listing that breaks off partway is logged, and the entries found so far are still
    // returned.
    if (ec) Log::error("Resources: cannot list " + dir.string() + " (" + ec.message() + ")");
    return found;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    std::lock_guard lock(rootMutex());
    rootStorage() = std::move(root);
}
fs::path Resources::root() { return rootSlot(); }

// Works on the text alone and cannot see symlinks; insideRoot covers those once a real file is
// known.
bool Resources::IsSafePath(const std::string& path, bool allowEmpty) {
    if (path.empty()) return allowEmpty;
    // Windows treats backslashes as separators, which the split on '/' below would miss; an
    // embedded NUL would cut the path short in C file calls.
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!checkPath(path, false, "text")) return std::nullopt;
    auto file = find(path, kTextExts);
    if (!file) {
        Log::error("Resources: text \"" + path + "\" not found under " + rootSlot().string() + " (tried " +
                   extList(kTextExts) + ")");
        return std::nullopt;
    }
    auto text = readFile(*file);
    if (!text) Log::error("Resources: cannot read text \"" + path + "\" from " + file->string());
    return text;
}

// Calls IsSafePath directly instead of checkPath, so a refused path is just false, with no log
// line.
bool Resources::TextExists(const std::string& path) {
    return IsSafePath(path) && find(path, kTextExts).has_value();
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllTexts(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!checkPath(folder, true, "folder")) return out;
    // An unreadable file is logged and left out, so it does not cost the caller the rest of the
    // folder.
    for (const auto& [name, file] : scan(folder, kTextExts)) {
        if (auto text = readFile(file))
            out.emplace_back(name, std::move(*text));
        else
            Log::error("Resources: cannot read text " + file.string());
    }
    return out;
}

std::optional<fs::path> Resources::FindFile(const std::string& path, std::initializer_list<const char*> exts) {
    if (!checkPath(path, false, "file")) return std::nullopt;
    return find(path, exts);
}

std::vector<std::string> Resources::ListAll(const std::string& folder, std::initializer_list<const char*> exts) {
    std::vector<std::string> out;
    if (!checkPath(folder, true, "folder")) return out;
    // "Cards/" and "Cards" both give "Cards/dog", and an empty folder gives plain "dog", so a
    // result can be passed back to FindFile with the same extensions.
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix += '/';
    for (const auto& entry : scan(folder, exts)) out.push_back(prefix + entry.first);
    return out;
}

bool Resources::SpriteExists(const std::string& path) {
    return IsSafePath(path) && find(path, kSpriteExts).has_value();
}

std::optional<fs::path> Resources::SpriteFile(const std::string& path) {
    if (!checkPath(path, false, "sprite")) return std::nullopt;
    auto file = find(path, kSpriteExts);
    if (!file) Log::error("Resources: sprite \"" + path + "\" not found under " + rootSlot().string() + " (no .png)");
    return file;
}

}  // namespace engine
