/*
 * Converts between language codes, their short names, device language names and ISO codes, with
 * English as the answer wherever a device or stored language can't be used. Short names go through
 * one table indexed by the code's number, in both directions. The device path runs from
 * GetSystemLanguage through the ISO lookup to the English-name rules, so both kinds of device name
 * end in the same mapping. TitleLanguage picks between that path and the stored name. Nothing here
 * keeps state.
 */
#include "core/texts/LanguageCode.h"

#include <cctype>
#include <string>

#include "engine/platform/Application.h"

namespace mentis::texts {
namespace {
// Position is the code's numeric value, so the order must follow the enum: KR is 8 and kNames[8]
// is "KR". A swapped pair would misread names already stored.
constexpr std::array<std::string_view, 12> kNames = {"EN", "ES", "FR", "PT", "RU", "DE",
                                                     "IT", "ID", "KR", "JP", "NL", "CN"};
}

std::string_view LanguageName(LanguageCode code) {
    // A negative value turns into a huge unsigned one, so the single upper-bound test below
    // rejects both ends of the range.
    const auto i = static_cast<std::size_t>(code);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<LanguageCode> LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LanguageCode>(i);
    return std::nullopt;
}

bool IsSelectable(LanguageCode code) {
    for (LanguageCode c : kSelectableLanguages)
        if (c == code) return true;
    return false;
}

LanguageCode StoredLanguageOrEnglish(std::string_view storedName) {
    const auto code = LanguageFromName(storedName);
    // "ID" is a known name and parses to 7, but it isn't selectable, so it gives EN just as an
    // unknown name does.
    return code && IsSelectable(*code) ? *code : LanguageCode::EN;
}

LanguageCode LanguageFromSystemName(std::string_view name) {
    // Order matters only for names that hold two of these words; "Deutsch" covers platforms
    // that report German by its own name.
    struct Rule {
        std::string_view word;
        LanguageCode code;
    };
    static constexpr Rule kRules[] = {
        {"Spanish", LanguageCode::ES}, {"French", LanguageCode::FR},  {"Russian", LanguageCode::RU},
        {"Portuguese", LanguageCode::PT}, {"Deutsch", LanguageCode::DE}, {"Italian", LanguageCode::IT},
        {"German", LanguageCode::DE},  {"Korean", LanguageCode::KR},  {"Japanese", LanguageCode::JP},
        {"Dutch", LanguageCode::NL},
    };
    // "German (Austria)" passes the first six rules and stops at "German", giving DE. The search
    // is case-sensitive.
    for (const Rule& r : kRules)
        if (name.find(r.word) != std::string_view::npos) return r.code;
    return LanguageCode::EN;
}

LanguageCode LanguageFromIsoCode(std::string_view iso) {
    std::string lower;
    // The unsigned char step is needed because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char c : iso) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Rule {
        std::string_view iso, englishName;
    };
    static constexpr Rule kRules[] = {{"es", "Spanish"}, {"fr", "French"},  {"ru", "Russian"},
                                      {"pt", "Portuguese"}, {"de", "German"}, {"it", "Italian"},
                                      {"ko", "Korean"},  {"ja", "Japanese"}, {"nl", "Dutch"}};
    // The whole code must match: "DE" becomes "de", then "German", then DE, while a longer form
    // such as "de-AT" falls through to EN.
    for (const Rule& r : kRules)
        if (lower == r.iso) return LanguageFromSystemName(r.englishName);
    return LanguageCode::EN;
}

LanguageCode GetSystemLanguage() { return LanguageFromIsoCode(engine::Application::systemLanguage()); }

LanguageCode TitleLanguage(bool launchedBefore, std::string_view storedName) {
    return launchedBefore ? StoredLanguageOrEnglish(storedName) : GetSystemLanguage();
}

std::string_view NativeLanguageName(LanguageCode code) {
    switch (code) {
        case LanguageCode::EN: return "English";
        case LanguageCode::ES: return "Español";
        case LanguageCode::FR: return "Français";
        case LanguageCode::PT: return "Português";
        case LanguageCode::RU: return "Русский";
        case LanguageCode::DE: return "Deutsch";
        case LanguageCode::IT: return "Italiano";
        case LanguageCode::ID: return "Bahasa Indonesia";
        case LanguageCode::KR: return "한국어";
        case LanguageCode::JP: return "日本語";
        case LanguageCode::NL: return "Nederlands";
        case LanguageCode::CN: return "中文";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return {};
}

}  // namespace mentis::texts
