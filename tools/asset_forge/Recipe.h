#pragma once
// Reading recipe files: JSON values with their location, so every complaint names file, line and path.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace forge {

using json = nlohmann::json;

struct Vec2 {
    double x = 0, y = 0;
};

// Straight (not premultiplied) sRGB colour, components 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// A problem found in a recipe, thrown while one entry is read and caught by the pipeline.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Where each value of a JSON text starts. nlohmann::json keeps no positions, so a second light scan of
// the (already validated) text records the line of every value under its path, e.g. "pictures[2].size".
class LineMap {
public:
    static LineMap build(std::string_view text);
    // Line of the value at `path`, or of its closest ancestor that appears in the text (values merged in
    // from a template have no line of their own).
    int lineOf(std::string path) const;

private:
    std::unordered_map<std::string, int> lines_;
};

// Line and column of a byte offset, for parse errors.
std::pair<int, int> lineColumnOf(std::string_view text, size_t offset);

// A recipe value together with its path. Reading a key marks it as known; finish() rejects the keys
// nobody asked for, so a misspelt "radus" is an error instead of a silent default.
class Node {
public:
    Node(const json& value, std::string path);

    const json& value() const { return *value_; }
    const std::string& path() const { return path_; }
    bool isObject() const { return value_->is_object(); }

    bool has(const std::string& key) const;
    Node at(const std::string& key) const;  // required
    std::optional<Node> find(const std::string& key) const;
    std::string childPath(const std::string& key) const;

    double number(const std::string& key) const;
    double number(const std::string& key, double fallback) const;
    int integer(const std::string& key, int fallback) const;
    bool boolean(const std::string& key, bool fallback) const;
    std::string string(const std::string& key) const;
    std::string string(const std::string& key, const std::string& fallback) const;
    Vec2 vec2(const std::string& key) const;
    Vec2 vec2(const std::string& key, Vec2 fallback) const;
    std::vector<double> numbers(const std::string& key, size_t minCount, size_t maxCount) const;
    std::vector<Node> items() const;  // this value as a list
    std::vector<Node> list(const std::string& key) const;

    // Scalar readers for this node itself.
    double asNumber() const;
    std::string asString() const;
    Vec2 asVec2() const;

    void finish() const;
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void failAt(const std::string& key, const std::string& message) const;

private:
    void mark(const std::string& key) const;

    const json* value_;
    std::string path_;
    std::shared_ptr<std::set<std::string>> used_;
};

// "#rgb", "#rrggbb", "#rrggbbaa" or a few names, optionally followed by modifiers:
// "#43a047 darken 0.3", "#ffffff alpha 0.5", "#2196f3 lighten 0.2".
Color parseColor(const std::string& text);
Color colorAt(const Node& node);  // string or [r,g,b(,a)] in 0..255

// Expands a template entry: the template with "$name" parameters replaced, deep-merged under the entry.
json expandTemplate(const json& entry, const json& templates, const std::string& path);

// Reads the first code point of UTF-8 text, or "U+1F9E0" notation.
char32_t parseCodePoint(const std::string& text);

}  // namespace forge
