#pragma once
// Interface languages. The numeric values are part of the stored format; ID and CN exist as codes
// but the app never runs with them.
#include <array>
#include <optional>
#include <string_view>

namespace mentis::texts {

enum class LanguageCode : int { EN = 0, ES = 1, FR = 2, PT = 3, RU = 4, DE = 5, IT = 6, ID = 7, KR = 8, JP = 9, NL = 10, CN = 11 };

inline constexpr std::array kAllLanguages = {
    LanguageCode::EN, LanguageCode::ES, LanguageCode::FR, LanguageCode::PT, LanguageCode::RU, LanguageCode::DE,
    LanguageCode::IT, LanguageCode::ID, LanguageCode::KR, LanguageCode::JP, LanguageCode::NL, LanguageCode::CN};

// The ten languages a player can choose, in code order.
inline constexpr std::array kSelectableLanguages = {
    LanguageCode::EN, LanguageCode::ES, LanguageCode::FR, LanguageCode::PT, LanguageCode::RU,
    LanguageCode::DE, LanguageCode::IT, LanguageCode::KR, LanguageCode::JP, LanguageCode::NL};

// "EN", "ES", ... as stored in the preferences and named in table headers.
std::string_view LanguageName(LanguageCode code);
// Exact, case-sensitive name; nothing for anything else (numbers included).
std::optional<LanguageCode> LanguageFromName(std::string_view name);

bool IsSelectable(LanguageCode code);

// A stored language name as the app runs it: unknown names, ID and CN give EN.
LanguageCode StoredLanguageOrEnglish(std::string_view storedName);

// The device language by its English name ("Spanish", "German (Austria)"), tested in a fixed
// order of substrings; anything unrecognised is EN.
LanguageCode LanguageFromSystemName(std::string_view englishName);
// The same mapping from a two-letter ISO 639-1 code ("es", "de"), as the platform layer reports it.
LanguageCode LanguageFromIsoCode(std::string_view iso);
// The device language of this run (engine::Application::systemLanguage()).
LanguageCode GetSystemLanguage();

// The language the title label shows before the hub exists: the device language on the first run
// (nothing launched yet), otherwise the stored one with its fallback.
LanguageCode TitleLanguage(bool launchedBefore, std::string_view storedName);

// The language's own name for the settings panel ("Español", "日本語").
std::string_view NativeLanguageName(LanguageCode code);

}  // namespace mentis::texts
