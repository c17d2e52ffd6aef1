#pragma once
// Every text code the app asks the text table for, in one place, so that the code and the checks
// over the shipped table agree.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace mentis::texts {

namespace detail {
template <std::size_t... N>
constexpr auto joinKeys(const std::array<std::string_view, N>&... parts) {
    std::array<std::string_view, (N + ...)> all{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + i), i += N), ...);
    return all;
}
}  // namespace detail

// App title and splash.
inline constexpr std::array<std::string_view, 4> kTitleKeys = {
    "game_title", "game_subtitle", "splash_tagline", "loading",
};

// Rate window: title, message, Yes, Don't ask again, Close.
inline constexpr std::array<std::string_view, 5> kRateWindowKeys = {
    "rate_title", "rate_message", "rate_yes", "rate_dontask",
    "rate_close",
};

// Exit prompt: question, Yes, No.
inline constexpr std::array<std::string_view, 3> kExitPromptKeys = {
    "exit_question", "exit_yes", "exit_no",
};

// Settings panels.
inline constexpr std::array<std::string_view, 10> kSettingsKeys = {
    "settings_title", "settings_language", "settings_sound", "settings_sound_on",
    "settings_sound_off", "settings_version", "settings_rate", "settings_more_games",
    "settings_notifications", "settings_privacy",
};

// Buttons and labels shared by the games and the hub.
inline constexpr std::array<std::string_view, 12> kCommonKeys = {
    "play", "next", "restart", "levels",
    "how_to_play", "get_ready", "score", "time",
    "back", "skip", "continue", "random_game",
};

// Category names, in menu order (memory, reasoning, attention, visuospatial, coordination).
inline constexpr std::array<std::string_view, 5> kCategoryKeys = {
    "category_memory", "category_reasoning", "category_attention", "category_visuospatial",
    "category_coordination",
};

// The level label and the four progress steps of a category card.
inline constexpr std::array<std::string_view, 5> kProgressKeys = {
    "level", "nivel_1", "nivel_2", "nivel_3",
    "nivel_4",
};

// End texts of the L family: band a to c with 1 to 3, band d with 1 to 2.
inline constexpr std::array<std::string_view, 11> kEndTextKeysL = {
    "levelcompleted_a1", "levelcompleted_a2", "levelcompleted_a3", "levelcompleted_b1",
    "levelcompleted_b2", "levelcompleted_b3", "levelcompleted_c1", "levelcompleted_c2",
    "levelcompleted_c3", "levelcompleted_d1", "levelcompleted_d2",
};

// End texts of the P family (memory games).
inline constexpr std::array<std::string_view, 11> kEndTextKeysP = {
    "PC_levelcompleted_a1", "PC_levelcompleted_a2", "PC_levelcompleted_a3", "PC_levelcompleted_b1",
    "PC_levelcompleted_b2", "PC_levelcompleted_b3", "PC_levelcompleted_c1", "PC_levelcompleted_c2",
    "PC_levelcompleted_c3", "PC_levelcompleted_d1", "PC_levelcompleted_d2",
};

// End texts of the T family: a fail text and four perfect-round texts.
inline constexpr std::array<std::string_view, 5> kEndTextKeysT = {
    "TC_fail", "TC_levelcompleted_1", "TC_levelcompleted_2", "TC_levelcompleted_3",
    "TC_levelcompleted_4",
};

// Daily challenge screens and buttons.
inline constexpr std::array<std::string_view, 11> kDailyKeys = {
    "daily_title", "daily_subtitle", "daily_play_now", "daily_done",
    "daily_next_in", "daily_result_title", "daily_result_mean", "daily_replay",
    "daily_ok", "daily_calendar", "daily_today",
};

// Month names, January first; the codes are the calendar's own.
inline constexpr std::array<std::string_view, 12> kMonthKeys = {
    "Enero", "Febrero", "Marzo", "Abril",
    "Mayo", "Junio", "Julio", "Agosto",
    "Septiembre", "Octubre", "Noviembre", "Diciembre",
};

// Weekday initials for the calendar header, Monday first.
inline constexpr std::array<std::string_view, 7> kWeekdayKeys = {
    "weekday_1", "weekday_2", "weekday_3", "weekday_4",
    "weekday_5", "weekday_6", "weekday_7",
};

// Guided first-launch test screens.
inline constexpr std::array<std::string_view, 11> kGuidedTestKeys = {
    "ce_welcome_title", "ce_welcome_message", "ce_game1_title", "ce_game1_message",
    "ce_game2_title", "ce_game2_message", "ce_game3_title", "ce_game3_message",
    "ce_welldone_title", "ce_welldone_message", "ce_customizing",
};

// Screen shown in place of a game that is not built yet.
inline constexpr std::array<std::string_view, 4> kNotAvailableKeys = {
    "na_title", "na_message", "na_report_zero", "na_back",
};

// The older settings panel's two social-page buttons.
inline constexpr std::array<std::string_view, 2> kSocialKeys = {
    "settings_follow_us", "settings_community",
};

// The notice shown when the data folder cannot be written.
inline constexpr std::array<std::string_view, 2> kDataNoticeKeys = {
    "data_not_saved", "data_not_saved_ok",
};

// The codes the hub and the shared game parts use. The games' names and own codes are in the
// game catalogue.
inline constexpr auto kHubTextKeys = detail::joinKeys(
    kTitleKeys, kRateWindowKeys, kExitPromptKeys, kSettingsKeys, kCommonKeys, kCategoryKeys, kProgressKeys,
    kEndTextKeysL, kEndTextKeysP, kEndTextKeysT, kDailyKeys, kMonthKeys, kWeekdayKeys,
    kGuidedTestKeys, kNotAvailableKeys, kSocialKeys, kDataNoticeKeys);

}  // namespace mentis::texts
