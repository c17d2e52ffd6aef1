/*
 * Reads recipe values out of parsed JSON and turns whatever does not fit into a RecipeError
 * carrying the path of the value. A Node pairs a borrowed JSON value with that path and a set of
 * the keys asked for, so finish() must come after the reads, on the same Node or a copy of it.
 * Templates work on raw JSON and hand back JSON, so values filled in from one are read like the
 * rest. Node and the line scan spell paths alike, "a.b[2]", which is what lets LineMap turn a path
 * back into a line.
 */
#include "Recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

namespace forge {

namespace {

// Walks a JSON text that nlohmann already accepted; it only has to find where values start.
class LineScanner {
public:
    LineScanner(std::string_view text, std::unordered_map<std::string, int>& lines) : s_(text), lines_(lines) {}

    // Recurses into nested values and leaves i_ just past the value on return, which the comma and
    // bracket tests after the call rely on. Punctuation is stepped over without a check, so the
    // text must already have passed a JSON parser.
    void value(const std::string& path) {
        skipSpace();
        if (i_ >= s_.size()) return;
        // The root is stored under the empty path, the last one lineOf tries. The line is where
        // the value starts, which can be below its key.
        lines_.emplace(path, line_);
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            skipSpace();
            if (peek() == '}') { ++i_; return; }
            while (i_ < s_.size()) {
                skipSpace();
                std::string key = stringToken();
                skipSpace();
                ++i_;  // ':'
                value(path.empty() ? key : path + "." + key);
                skipSpace();
                if (peek() == ',') { ++i_; continue; }
                ++i_;  // '}'
                return;
            }
        } else if (c == '[') {
            ++i_;
            skipSpace();
            if (peek() == ']') { ++i_; return; }
            for (int n = 0; i_ < s_.size(); ++n) {
                value(path + "[" + std::to_string(n) + "]");
                skipSpace();
                if (peek() == ',') { ++i_; continue; }
                ++i_;  // ']'
                return;
            }
        } else if (c == '"') {
            stringToken();
        } else {
            while (i_ < s_.size() && !std::strchr(",]} \t\r\n", s_[i_])) ++i_;
        }
    }

private:
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }
    std::string stringToken() {
        std::string out;
        ++i_;  // opening quote
        while (i_ < s_.size() && s_[i_] != '"') {
            // Taking the backslash and the character after it as a pair keeps an escaped quote
            // from ending the string early.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                out += s_[i_ + 1];  // escapes in keys are rare; the exact character does not matter here
                i_ += 2;
                continue;
            }
            out += s_[i_++];
        }
        ++i_;
        return out;
    }

    std::string_view s_;
    std::unordered_map<std::string, int>& lines_;
    size_t i_ = 0;
    int line_ = 1;
};

std::string describe(const json& v) {
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace

LineMap LineMap::build(std::string_view text) {
    LineMap map;
    LineScanner(text, map.lines_).value("");
    return map;
}

// Strips one step from the end of the path until a recorded one is found: "pictures[2].size" falls
// back to "pictures[2]", then "pictures", then the root. The result is 0 only if nothing was
// recorded, as for blank text.
int LineMap::lineOf(std::string path) const {
    while (true) {
        auto it = lines_.find(path);
        if (it != lines_.end()) return it->second;
        if (path.empty()) return 0;
        size_t cut = path.find_last_of(".[");
        path = cut == std::string::npos ? std::string() : path.substr(0, cut);
    }
}

std::pair<int, int> lineColumnOf(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
    }
    return {line, column};
}

// Keeps a pointer to the value, not a copy, so the JSON must outlive the Node. Copies of this Node
// share its key set, but find(), at() and items() make Nodes with an empty one; two find() calls
// for one key give Nodes that do not see each other's reads.
Node::Node(const json& value, std::string path)
    : value_(&value), path_(std::move(path)), used_(std::make_shared<std::set<std::string>>()) {}

std::string Node::childPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

void Node::mark(const std::string& key) const { used_->insert(key); }

bool Node::has(const std::string& key) const {
    if (!value_->is_object() || !value_->contains(key)) return false;
    mark(key);
    return true;
}

std::optional<Node> Node::find(const std::string& key) const {
    if (!value_->is_object()) fail("expected an object, got " + describe(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    mark(key);
    return Node(*it, childPath(key));
}

namespace {

// Levenshtein distance in a single row: before step i, row[j] is the cost of turning the first i-1
// characters of a into the first j of b. "radus" to "radius" costs 1, while two swapped neighbours
// cost 2.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
            diag = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// find() has already refused non-objects, so the loop below can rely on keys. Throwing with the
// look-alike's path makes the reported line that of the misspelt key. With no key within 2 edits,
// the error names the object itself.
Node Node::at(const std::string& key) const {
    auto n = find(key);
    if (n) return *n;
    // A required key is most often missing because it is misspelt: point at the look-alike.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (it.key() != key && editDistance(it.key(), key) <= 2)
            throw RecipeError(childPath(it.key()), "missing required key \"" + key + "\" (is \"" + it.key() + "\" a misspelling?)");
    fail("missing required key \"" + key + "\"");
}

// Turning away NaN and infinity here matters to the range checks of callers: NaN < 0 is false, so
// a NaN would pass a test for negative values.
double Node::asNumber() const {
    if (!value_->is_number()) fail("expected a number, got " + describe(*value_));
    double v = value_->get<double>();
    if (!std::isfinite(v)) fail("number is not finite");
    return v;
}

std::string Node::asString() const {
    if (!value_->is_string()) fail("expected a string, got " + describe(*value_));
    return value_->get<std::string>();
}

Vec2 Node::asVec2() const {
    if (!value_->is_array() || value_->size() != 2) fail("expected [x, y], got " + describe(*value_));
    auto v = items();
    return {v[0].asNumber(), v[1].asNumber()};
}

double Node::number(const std::string& key) const { return at(key).asNumber(); }
double Node::number(const std::string& key, double fallback) const {
    auto n = find(key);
    return n ? n->asNumber() : fallback;
}
// A whole number written as 3.0 is accepted, 2.5 is not. The limit of 1e9 is tested before the
// cast because converting a double that does not fit an int is undefined.
int Node::integer(const std::string& key, int fallback) const {
    auto n = find(key);
    if (!n) return fallback;
    double v = n->asNumber();
    if (v != std::floor(v) || std::abs(v) > 1e9) n->fail("expected a whole number, got " + describe(n->value()));
    return static_cast<int>(v);
}
bool Node::boolean(const std::string& key, bool fallback) const {
    auto n = find(key);
    if (!n) return fallback;
    if (!n->value().is_boolean()) n->fail("expected true or false, got " + describe(n->value()));
    return n->value().get<bool>();
}
std::string Node::string(const std::string& key) const { return at(key).asString(); }
std::string Node::string(const std::string& key, const std::string& fallback) const {
    auto n = find(key);
    return n ? n->asString() : fallback;
}
Vec2 Node::vec2(const std::string& key) const { return at(key).asVec2(); }
Vec2 Node::vec2(const std::string& key, Vec2 fallback) const {
    auto n = find(key);
    return n ? n->asVec2() : fallback;
}

std::vector<double> Node::numbers(const std::string& key, size_t minCount, size_t maxCount) const {
    Node n = at(key);
    if (!n.value().is_array() || n.value().size() < minCount || n.value().size() > maxCount) {
        std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
        n.fail("expected a list of " + want + " numbers, got " + describe(n.value()));
    }
    std::vector<double> out;
    for (const Node& item : n.items()) out.push_back(item.asNumber());
    return out;
}

std::vector<Node> Node::items() const {
    if (!value_->is_array()) fail("expected a list, got " + describe(*value_));
    std::vector<Node> out;
    for (size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], path_ + "[" + std::to_string(i) + "]");
    return out;
}

std::vector<Node> Node::list(const std::string& key) const { return at(key).items(); }

// Looks at this level only; nested objects need their own finish(). Call it after the last read,
// since a key that is read later would be rejected as unknown. Values that are not objects have no
// keys to check and pass.
void Node::finish() const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        if (it.key() == "comment") continue;  // free text for people, anywhere
        if (!used_->count(it.key())) throw RecipeError(childPath(it.key()), "unknown key \"" + it.key() + "\"");
    }
}

void Node::fail(const std::string& message) const { throw RecipeError(path_, message); }
void Node::failAt(const std::string& key, const std::string& message) const { throw RecipeError(childPath(key), message); }

// ---- colours ----

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Throws std::invalid_argument rather than RecipeError because no path is known here; colorAt()
// adds it.
Color parseBaseColor(const std::string& t) {
    if (t == "white") return {1, 1, 1, 1};
    if (t == "black") return {0, 0, 0, 1};
    if (t == "transparent") return {0, 0, 0, 0};
    if (t.size() < 2 || t[0] != '#') throw std::invalid_argument("not a colour: \"" + t + "\" (use #rrggbb)");
    std::string h = t.substr(1);
    for (char c : h)
        if (hexDigit(c) < 0) throw std::invalid_argument("bad hex digit in colour \"" + t + "\"");
    // Doubles the digits, so "#4af" becomes "44aaff"; the next line then adds an opaque alpha. The
    // short form reaches eight digits only if the two steps run in this order.
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() == 6) h += "ff";
    if (h.size() != 8) throw std::invalid_argument("colour \"" + t + "\" needs 3, 6 or 8 hex digits");
    auto byte = [&](int i) { return (hexDigit(h[i * 2]) * 16 + hexDigit(h[i * 2 + 1])) / 255.0; };
    return {byte(0), byte(1), byte(2), byte(3)};
}

}  // namespace

// Modifiers apply from left to right, and clamping waits until the end. For "#43a047 darken 0.3"
// red goes from 67/255 to 46.9/255; lighten 0.2 moves a channel a fifth of the way to 1; alpha
// multiplies the opacity already there.
Color parseColor(const std::string& text) {
    std::istringstream in(text);
    std::string base;
    in >> base;
    Color c = parseBaseColor(base);
    std::string op;
    while (in >> op) {
        double amount;
        if (!(in >> amount)) throw std::invalid_argument("colour modifier \"" + op + "\" needs a number");
        if (op == "darken") {
            c.r *= 1 - amount; c.g *= 1 - amount; c.b *= 1 - amount;
        } else if (op == "lighten") {
            c.r += (1 - c.r) * amount; c.g += (1 - c.g) * amount; c.b += (1 - c.b) * amount;
        } else if (op == "alpha") {
            c.a *= amount;
        } else {
            throw std::invalid_argument("unknown colour modifier \"" + op + "\" (darken, lighten, alpha)");
        }
    }
    auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

Color colorAt(const Node& node) {
    if (node.value().is_array()) {
        auto v = node.items();
        if (v.size() < 3 || v.size() > 4) node.fail("colour list needs 3 or 4 numbers (0..255)");
        Color c{v[0].asNumber() / 255, v[1].asNumber() / 255, v[2].asNumber() / 255, v.size() == 4 ? v[3].asNumber() / 255 : 1};
        return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0), std::clamp(c.a, 0.0, 1.0)};
    }
    try {
        return parseColor(node.asString());
    } catch (const std::invalid_argument& e) {
        node.fail(e.what());
    }
}

// ---- templates ----

namespace {

// Replaces parameters in strings, at any depth of lists and object values, but not in object keys.
// Text put in for a parameter is not searched again, so a "$" inside a parameter value stays as it
// is.
json substitute(const json& v, const json& params, const std::string& path) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // A string that is nothing but one parameter takes over the value with its JSON type, so
        // "$size" can become the list [64, 64]. With a space or a second "$" the result stays
        // text, as in "$tint darken 0.2".
        if (s.size() > 1 && s[0] == '$' && s.find_first_of(" $", 1) == std::string::npos) {
            std::string name = s.substr(1);
            if (!params.contains(name)) throw RecipeError(path, "template parameter \"" + name + "\" has no value");
            return params[name];
        }
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '$') { out += s[i]; continue; }
            if (i + 1 < s.size() && s[i + 1] == '$') { out += '$'; ++i; continue; }
            size_t j = i + 1;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            std::string name = s.substr(i + 1, j - i - 1);
            if (name.empty() || !params.contains(name))
                throw RecipeError(path, "template parameter \"" + name + "\" has no value");
            const json& p = params[name];
            // dump() would put quotes round a string, so strings go in directly and other types
            // are dumped.
            out += p.is_string() ? p.get<std::string>() : p.dump();
            i = j - 1;
        }
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& item : v) out.push_back(substitute(item, params, path));
        return out;
    }
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = substitute(it.value(), params, path);
        return out;
    }
    return v;
}

// Only an object meeting an object is merged; a list or scalar in over replaces the old value
// whole. {"env": {"decay": 1}} over {"env": {"attack": 0, "decay": 2}} keeps attack and changes
// decay.
void mergeInto(json& base, const json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (base.contains(it.key()) && base[it.key()].is_object() && it.value().is_object())
            mergeInto(base[it.key()], it.value());
        else
            base[it.key()] = it.value();
    }
}

}  // namespace

// Two merges decide who wins: the entry's params over the template's defaults, then the entry's
// own keys over the substituted template. The defaults are taken before "params" is erased from
// the copy. An entry without "template" comes back unchanged.
json expandTemplate(const json& entry, const json& templates, const std::string& path) {
    if (!entry.is_object() || !entry.contains("template")) return entry;
    const json& nameValue = entry["template"];
    if (!nameValue.is_string()) throw RecipeError(path + ".template", "expected a template name");
    std::string name = nameValue.get<std::string>();
    if (!templates.is_object() || !templates.contains(name))
        throw RecipeError(path + ".template", "no template named \"" + name + "\"");
    json tmpl = templates[name];
    if (!tmpl.is_object()) throw RecipeError(path + ".template", "template \"" + name + "\" is not an object");
    json params = tmpl.contains("params") ? tmpl["params"] : json::object();
    if (entry.contains("params")) {
        if (!entry["params"].is_object()) throw RecipeError(path + ".params", "expected an object of parameters");
        mergeInto(params, entry["params"]);
    }
    tmpl.erase("params");
    json out = substitute(tmpl, params, path + ".template");
    json own = entry;
    own.erase("template");
    own.erase("params");
    mergeInto(out, own);
    return out;
}

char32_t parseCodePoint(const std::string& text) {
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        size_t used = 0;
        unsigned long v = std::stoul(text.substr(2), &used, 16);
        if (used != text.size() - 2) throw std::invalid_argument("bad code point \"" + text + "\"");
        return static_cast<char32_t>(v);
    }
    if (text.empty()) throw std::invalid_argument("empty text where a character was expected");
    auto u = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = u(0);
    if (c < 0x80) return c;
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || text.size() < n) throw std::invalid_argument("text is not valid UTF-8");
    // The mask drops the length bits of the lead byte. For the hex bytes C3 A9, n is 2: C3 & 1F is
    // 3, then 3 << 6 | 29 gives E9, the code point of é.
    char32_t cp = c & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; ++i) {
        if ((u(i) & 0xC0) != 0x80) throw std::invalid_argument("text is not valid UTF-8");
        cp = (cp << 6) | (u(i) & 0x3F);
    }
    return cp;
}

}  // namespace forge
