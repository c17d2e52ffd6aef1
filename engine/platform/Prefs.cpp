/*
 * Holds typed settings in a map and stores them as JSON. The constructor loads the file once;
 * after that getters and setters touch only the map, and nothing reaches the disk until Save
 * writes the full set through WriteFileAtomically. When a file does not read cleanly, the entries
 * that can be read go into the map first and keepAside then moves the original to a numbered name.
 * If that move fails, saveBlocked_ makes Save refuse, so the unreadable data is not replaced. A
 * store with an empty path lives in memory only.
 */
#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// load sets aside a file with any other version, so raising this number needs code in load that
// still reads the older form.
constexpr int kFormatVersion = 1;

// JSON strings must be UTF-8; anything else is stored as hex so no byte is lost.
bool validUtf8(const std::string& s) {
    // The lead byte gives the length and the first bits, and each later byte adds six. C3 A9
    // starts with 3, then (3 << 6) | 0x29 gives 0xE9.
    size_t i = 0, n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the string and keeps s[i + k] in range below.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range code points are rejected by JSON writers.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string toHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // unsigned char matters: a negative char would shift to a negative index. Byte 0xE9 gives
    // "e9".
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// On failure `out` may already hold the bytes before the bad pair, so its content counts only when
// this returns true.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // from_chars stops at the first character it cannot use, so the end is checked too: "4g"
        // reads as 4 but stops one short and is refused.
        if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

std::string floatBits(float f) {
    // Eight digits and the closing zero fill this exactly; 1.0f gives "3f800000".
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(f));
    return buf;
}

// Writes just one of the two fields, and the field's name tells getString which form it holds.
void putString(json& entry, const char* plain, const char* hex, const std::string& s) {
    if (validUtf8(s))
        entry[plain] = s;
    else
        entry[hex] = toHex(s);
}

// The plain field wins when both are present, and one of the wrong type fails without a look at
// the hex field.
bool getString(const json& entry, const char* plain, const char* hex, std::string& out) {
    if (auto it = entry.find(plain); it != entry.end()) {
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    }
    if (auto it = entry.find(hex); it != entry.end()) return it->is_string() && fromHex(it->get<std::string>(), out);
    return false;
}

std::string errnoText() { return std::strerror(errno); }

// What Save() writes before the first entry.
const std::string& fileHeader() {
    // recoverLines compares the start of a damaged file with this text byte for byte, so changing
    // even the spacing ends recovery for files saved with the old header.
    static const std::string header = "{\n \"version\": " + std::to_string(kFormatVersion) + ",\n \"entries\": [";
    return header;
}

// Reads one stored entry into `out`; on a bad entry returns false with the reason in `why`.
bool readEntry(const json& e, std::map<std::string, std::variant<int, float, std::string>>& out, std::string& why) {
    std::string key;
    if (!e.is_object() || !getString(e, "k", "kx", key)) {
        why = "missing or invalid key";
        return false;
    }
    auto t = e.find("t");
    if (t == e.end() || !t->is_string()) {
        why = "missing type";
        return false;
    }
    const std::string type = t->get<std::string>();
    auto v = e.find("v");
    if (type == "i") {
        if (v == e.end() || !v->is_number_integer()) {
            why = "int value is not an integer";
            return false;
        }
        // Checked at 64 bits before narrowing: 3000000000 is held as unsigned and fails against
        // INT_MAX, while negative numbers take the signed branch.
        bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(INT_MAX)
                                            : v->get<int64_t>() >= INT_MIN && v->get<int64_t>() <= INT_MAX;
        if (!fits) {
            why = "int value out of range";
            return false;
        }
        // A later entry with the same key replaces the earlier one, type included.
        out[key] = static_cast<int>(v->get<int64_t>());
    } else if (type == "f") {
        auto b = e.find("b");
        // The exact bits take priority over "v", and damaged bits fail the entry rather than
        // falling back to it.
        if (b != e.end()) {
            uint32_t bits = 0;
            const std::string s = b->is_string() ? b->get<std::string>() : "";
            auto r = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
            // The length is tested as well, since a shorter text such as "3f8" would parse without
            // error.
            if (s.size() != 8 || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
                why = "float bits are not 8 hex digits";
                return false;
            }
            out[key] = std::bit_cast<float>(bits);
        } else if (v != e.end() && v->is_number()) {
            // Lets an entry without "b", such as one written by hand, give a plain number.
            out[key] = static_cast<float>(v->get<double>());
        } else {
            why = "float value is not a number";
            return false;
        }
    } else if (type == "s") {
        std::string s;
        if (!getString(e, "v", "x", s)) {
            why = "string value is not a string";
            return false;
        }
        out[key] = std::move(s);
    } else {
        why = "unknown type \"" + type + "\"";
        return false;
    }
    return true;
}

std::unique_ptr<Prefs>& globalSlot() {
    static std::unique_ptr<Prefs> slot;
    return slot;
}

}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) load();
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    // A key stored under another type reads as absent: after SetFloat on a key, GetInt with
    // default 7 returns 7. The other getters follow the same rule.
    return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, std::string def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

// The setters replace the type along with the value, so a key holds one type at a time.
void Prefs::SetInt(const std::string& key, int value) { entries_[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { entries_[key] = value; }
void Prefs::SetString(const std::string& key, std::string value) { entries_[key] = std::move(value); }
bool Prefs::HasKey(const std::string& key) const { return entries_.count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) { entries_.erase(key); }
void Prefs::DeleteAll() { entries_.clear(); }

void Prefs::load() {
    std::error_code ec;
    auto st = fs::status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;  // first run
    // A failed status query also ends up here, since its type is neither not_found nor regular.
    if (st.type() != fs::file_type::regular) {
        keepAside("not a regular file");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buf;
    if (in.is_open()) buf << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        keepAside("cannot be read (" + errnoText() + ")");
        return;
    }
    json doc;
    try {
        doc = json::parse(buf.str());
    } catch (const json::parse_error& e) {
        // Runs before keepAside, whose log message counts the entries recovered so far.
        recoverLines(buf.str());
        keepAside(std::string("not valid JSON: ") + e.what());
        return;
    }
    if (!doc.is_object() || !doc.contains("version") || !doc.contains("entries")) {
        keepAside("expected an object with \"version\" and \"entries\"");
        return;
    }
    // A version of another type, such as the string "1", is unequal too and takes this path.
    if (doc["version"] != kFormatVersion) {
        keepAside("unsupported format version " + doc["version"].dump());
        return;
    }
    const json& list = doc["entries"];
    if (!list.is_array()) {
        keepAside("\"entries\" is not an array");
        return;
    }

    // Keep every entry that reads cleanly; the original is kept aside if any did not.
    std::vector<std::string> problems;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string why;
        // readEntry stores a value only after all its checks, so a bad entry leaves nothing in the
        // map.
        if (!readEntry(list[i], entries_, why)) problems.push_back("entry " + std::to_string(i) + ": " + why);
    }
    if (!problems.empty()) {
        std::string why = std::to_string(problems.size()) + " bad entr" + (problems.size() == 1 ? "y" : "ies");
        // At most five reasons are spelled out; the count in front covers them all.
        for (size_t i = 0; i < problems.size() && i < 5; ++i) why += "; " + problems[i];
        keepAside(why);
    }
}

void Prefs::recoverLines(const std::string& text) {
    // Save() writes its own header and then one entry per line, so a file cut or damaged in the
    // middle still holds every entry before (and after) the damage as a whole line.
    if (text.rfind(fileHeader(), 0) != 0) return;
    std::istringstream lines(text.substr(fileHeader().size()));
    std::string line;
    while (std::getline(lines, line)) {
        size_t b = line.find_first_not_of(" \t\r");
        // Also trims the comma that separates entries, leaving just the text from "{" to "}".
        size_t e = line.find_last_not_of(" \t\r,");
        // Skips blank lines and the closing "]" and "}" lines, where the first and last characters
        // are the same one.
        if (b == std::string::npos || e == std::string::npos || e <= b) continue;
        if (line[b] != '{' || line[e] != '}') continue;
        // The false turns exceptions off: a broken line gives a discarded value, and the loop goes
        // on to the next.
        json entry = json::parse(line.substr(b, e - b + 1), nullptr, false);
        std::string why;
        if (!entry.is_discarded()) readEntry(entry, entries_, why);
    }
}

// Tries .corrupt-1, .corrupt-2 and so on until a name is free. Each caller in load has already put
// what it could read into entries_.
bool Prefs::keepAside(const std::string& reason) {
    const std::string name = file_.string();
    // link() refuses to replace an existing file, so an earlier kept copy is never overwritten.
    for (int n = 1; n < 100000; ++n) {
        const std::string target = name + ".corrupt-" + std::to_string(n);
        bool moved = false;
        if (::link(name.c_str(), target.c_str()) == 0) {
            moved = ::unlink(name.c_str()) == 0;
            // Takes the new name back when the old one cannot be removed, so the file does not
            // keep both.
            if (!moved) ::unlink(target.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else {
            // No hard links here (or a directory): fall back to a checked rename.
            std::error_code ec;
            // rename would replace an existing target, so a name that cannot be checked counts as
            // taken.
            if (fs::exists(target, ec) || ec) continue;
            moved = ::rename(name.c_str(), target.c_str()) == 0;
        }
        if (moved) {
            Log::error("Prefs: " + name + " is unreadable (" + reason + "); kept it as " + target + " and " +
                       (entries_.empty() ? std::string("started from defaults")
                                         : "recovered " + std::to_string(entries_.size()) + " readable entries"));
            return true;
        }
        // Only a taken name leads to the next number; any other failure ends the search.
        break;
    }
    Log::error("Prefs: " + name + " is unreadable (" + reason + ") and could not be moved aside (" + errnoText() +
               "); it will not be overwritten");
    // Without this the next Save would rename a new file over the unreadable one.
    saveBlocked_ = true;
    return false;
}

bool Prefs::Save() {
    // A store without a file reports success, so callers need no special case for it.
    if (file_.empty()) return true;
    const std::string name = file_.string();
    if (saveBlocked_) {
        return saveFailed("it holds unreadable data that could not be kept aside");
    }

    // One entry per line keeps the file easy to read and diff.
    std::string text = fileHeader();
    bool first = true;
    // The map is sorted by key, so the same settings give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : entries_) {
        json e = json::object();
        putString(e, "k", "kx", key);
        if (const int* i = std::get_if<int>(&value)) {
            e["t"] = "i";
            e["v"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e["t"] = "f";
            // "b" holds the exact bits; "v" is for people reading the file.
            if (std::isfinite(*f))
                e["v"] = static_cast<double>(*f);
            else
                e["v"] = nullptr;
            e["b"] = floatBits(*f);
        } else {
            e["t"] = "s";
            putString(e, "v", "x", std::get<std::string>(value));
        }
        // The comma goes in front of each entry but the first, as JSON allows none after the last.
        text += first ? "\n  " : ",\n  ";
        // dump without an indent stays on one line, because line breaks inside strings are
        // escaped; recoverLines depends on this.
        text += e.dump();
        first = false;
    }
    text += "\n ]\n}\n";

    // On failure the map is untouched, so a later Save tries again with the full set.
    if (std::string why; !WriteFileAtomically(file_, text, &why)) return saveFailed(why);
    if (lastSaveFailed_) Log::info("Prefs: saving " + name + " works again");
    lastSaveFailed_ = false;
    return true;
}

bool Prefs::saveFailed(const std::string& why) {
    // Said once per run of failures: an unusable folder would otherwise log on every save.
    if (!lastSaveFailed_)
        Log::error("Prefs: cannot save " + file_.string() + ": " + why +
                   "; progress is not kept until saving works again");
    lastSaveFailed_ = true;
    return false;
}

Prefs& Prefs::Global() {
    auto& slot = globalSlot();
    // Also runs after SetGlobal was given null: the next call starts a fresh store in memory.
    if (!slot) slot = std::make_unique<Prefs>(fs::path{});
    return *slot;
}

// Destroys the former store, so a reference taken from Global earlier must not be used after this.
void Prefs::SetGlobal(std::unique_ptr<Prefs> prefs) { globalSlot() = std::move(prefs); }

}  // namespace engine
