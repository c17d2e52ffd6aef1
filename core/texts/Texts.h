#pragma once
// The text table: one text per (language, code), read from the comma-separated resource "Texts".
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/texts/LanguageCode.h"

namespace mentis::texts {

class Texts {
public:
    static constexpr std::string_view kResourceName = "Texts";
    static constexpr std::string_view kMissingSuffix = " Key Not Found";
    static constexpr std::string_view kEmptyText = "NoTextFound";

    // An empty table: every lookup gives the missing-key form.
    Texts() = default;
    // Builds the table from the text of a resource; problems are logged, good rows still load.
    explicit Texts(std::string_view csv, std::string_view sourceName = kResourceName);
    // Loads the named text resource; a missing one is logged as an error and gives an empty table.
    static Texts FromResource(const std::string& path = std::string(kResourceName));

    // The text of code in language: code + " Key Not Found" when the code (or the whole language
    // column) is absent, "NoTextFound" for an empty cell; every "<br>" becomes LF CR.
    std::string GetText(LanguageCode language, std::string_view code) const;

    bool HasLanguage(LanguageCode language) const { return texts_.contains(language); }
    // The raw cell, or null when absent.
    const std::string* Find(LanguageCode language, std::string_view code) const;
    // Codes in file order, each once.
    const std::vector<std::string>& codes() const { return codes_; }

private:
    // Transparent hashing so lookups by string_view do not allocate.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Column = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

    std::map<LanguageCode, Column> texts_;
    std::vector<std::string> codes_;
};

// What a label with a code shows: nothing for an empty code (a label that has no code yet should
// stay blank rather than read " Key Not Found"), otherwise Texts::GetText.
std::string ResolveText(const Texts& texts, LanguageCode language, std::string_view code);

// Label-side escapes: the four characters backslash r backslash n become CR LF. Texts from the
// table never hold a backslash; this serves texts set by code.
std::string ExpandLineEscapes(std::string_view text);

}  // namespace mentis::texts
