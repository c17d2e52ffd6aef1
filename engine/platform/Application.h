#pragma once
// Application services: identity, locale, device facts, links, quit, and the pause / focus /
// low-memory notifications the window loop raises.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct ScreenInfo {
    int width = 1080, height = 1920;
    float dpi = 160;
    Rect safeArea{0, 0, 1080, 1920};
    int refreshRate = 60;
};

struct LocaleTag {
    std::string language;  // two lower-case letters, or empty
    std::string country;   // two upper-case letters, or empty
};

class Application {
public:
    static std::string productName();
    static std::string version();
    static std::string identifier();

    // Two-letter lower-case language ("es"); "en" when nothing is known.
    static std::string systemLanguage();
    // Two-letter upper-case country ("ES"); "" when unknown.
    static std::string localeCountry();
    static void setSystemLanguageOverride(std::optional<std::string> language);
    static void setLocaleCountryOverride(std::optional<std::string> country);
    // Reads "es_ES.UTF-8", "pt-BR", "de"; "C" and "POSIX" carry no language.
    static LocaleTag parseLocale(std::string_view text);

    static int systemMemoryMB();
    // Replaces the memory size the system reports (tests); nullopt restores it.
    static void setSystemMemoryOverride(std::optional<int> megabytes);
    static std::string deviceModel();

    // Opens https:// and market:// links only. Returns false (and logs) when refused or failed.
    static bool OpenURL(const std::string& url);
    static bool IsAllowedURL(std::string_view url);
    // Replaces the system opener; pass nullptr to restore it.
    static void setUrlOpenerForTests(std::function<bool(const std::string&)> opener);

    static void Quit();
    static bool quitRequested();

    static bool isPaused();
    static bool isFocused();
    static void notifyPause(bool paused);
    static void notifyFocus(bool focused);
    static void notifyLowMemory();
    static int addPauseListener(std::function<void(bool)> listener);
    static void removePauseListener(int id);
    static int addFocusListener(std::function<void(bool)> listener);
    static void removeFocusListener(int id);
    static int addLowMemoryListener(std::function<void()> listener);
    static void removeLowMemoryListener(int id);

    // Filled by the window code.
    static ScreenInfo& screen();
    // Frames a second the window loop aims at; -1 (the default) leaves it to the loop (60).
    static int targetFrameRate();
    static void setTargetFrameRate(int rate);

    static void sleepTimeoutNeverSleep(bool never);
    static bool neverSleep();

    // Clears overrides, listeners, flags and screen info.
    static void resetForTests();
};

}  // namespace engine
