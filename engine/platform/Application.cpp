/*
 * Answers questions about the running program and its host from one process-wide State behind
 * static methods. Locale and memory queries look at an override first and ask the system only when
 * none is set. The notify calls bring events in: pause and focus are recorded and then passed to
 * listeners, low memory is only passed on. Nothing here locks, so calls must not overlap across
 * threads.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

#ifdef MENTIS_VERSION
constexpr const char* kVersion = MENTIS_VERSION;
#else
constexpr const char* kVersion = "0.1.0";
#endif
constexpr const char* kProductName = "Mentis";
constexpr const char* kIdentifier = "com.mentis.braintraining";

template <typename Fn>
struct Listeners {
    std::map<int, std::function<Fn>> items;
    int next = 1;
    int add(std::function<Fn> f) {
        // Ids start at 1, which leaves 0 to mean that an empty function was refused. Removing 0 or
        // an unknown id does nothing.
        if (!f) return 0;
        items[next] = std::move(f);
        return next++;
    }
    void remove(int id) { items.erase(id); }
    template <typename... A>
    void call(A... args) {
        // A copy, so a listener may add or remove listeners while being called.
        std::vector<std::function<Fn>> snapshot;
        // Map order makes listeners run in the order they were added. One removed during the round
        // is still called in it; one added waits for the next.
        for (auto& [id, f] : items) snapshot.push_back(f);
        for (auto& f : snapshot) f(args...);
    }
};

struct State {
    // Optional, so that an override wins whatever its value and clearing it restores the system's
    // answer.
    std::optional<std::string> languageOverride, countryOverride;
    std::optional<int> memoryOverride;
    std::function<bool(const std::string&)> urlOpener;
    bool quit = false, paused = false, focused = true, neverSleep = false;
    Listeners<void(bool)> pause, focus;
    Listeners<void()> lowMemory;
    ScreenInfo screen;
    int targetFrameRate = -1;
};

State& state() {
    // Built on first use, so static initialisers in other files can already call in.
    static State s;
    return s;
}

bool isAlpha2(std::string_view s) {
    // The casts matter: passing a negative char to isalpha is undefined. Requiring two letters
    // also turns away the "C" and "POSIX" locales.
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1]));
}

std::string caseOf(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                                    : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first locale that names a language: SDL's preferred list, then the environment.
LocaleTag systemLocale() {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        LocaleTag found;
        // SDL ends the list with an entry whose language is null; the country may be null in an
        // ordinary entry.
        for (SDL_Locale* l = list; l->language; ++l) {
            if (!isAlpha2(l->language)) continue;
            found.language = caseOf(l->language, false);
            if (l->country && isAlpha2(l->country)) found.country = caseOf(l->country, true);
            // Language and country come from the same entry; a later one never fills in a missing
            // country.
            break;
        }
        SDL_free(list);
        if (!found.language.empty()) return found;
    }
    // Same precedence as POSIX, except that a value naming no language is passed over: LC_ALL=C
    // with LANG=de_AT.UTF-8 gives de and AT.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        LocaleTag tag = Application::parseLocale(v);
        if (!tag.language.empty()) return tag;
    }
    return {};
}

}  // namespace

std::string Application::productName() { return kProductName; }
std::string Application::version() { return kVersion; }
std::string Application::identifier() { return kIdentifier; }

LocaleTag Application::parseLocale(std::string_view text) {
    // Drop ".UTF-8" and "@euro".
    text = text.substr(0, text.find_first_of(".@"));
    // When no separator is found, substr takes the whole text. "pt_BR.UTF-8" becomes pt and BR;
    // "zh-Hant-TW" keeps only zh, because "Hant-TW" is not a two-letter country.
    std::string_view lang = text.substr(0, text.find_first_of("_-"));
    LocaleTag tag;
    if (!isAlpha2(lang)) return tag;
    tag.language = caseOf(lang, false);
    if (lang.size() < text.size()) {
        std::string_view country = text.substr(lang.size() + 1);
        if (isAlpha2(country)) tag.country = caseOf(country, true);
    }
    return tag;
}

std::string Application::systemLanguage() {
    // Independent of the country override: setting one leaves the other to the system. Only the
    // language has a fallback; localeCountry may return an empty string.
    if (auto& o = state().languageOverride) return *o;
    std::string lang = systemLocale().language;
    return lang.empty() ? "en" : lang;
}

std::string Application::localeCountry() {
    if (auto& o = state().countryOverride) return *o;
    return systemLocale().country;
}

void Application::setSystemLanguageOverride(std::optional<std::string> language) {
    state().languageOverride = std::move(language);
}
void Application::setLocaleCountryOverride(std::optional<std::string> country) {
    state().countryOverride = std::move(country);
}

int Application::systemMemoryMB() {
    if (auto& o = state().memoryOverride) return *o;
    return SDL_GetSystemRAM();
}
void Application::setSystemMemoryOverride(std::optional<int> megabytes) { state().memoryOverride = megabytes; }

std::string Application::deviceModel() {
    // Linux publishes the machine's model name here. Elsewhere the file does not open, the name
    // stays empty and "Desktop" is returned.
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (in) std::getline(in, name);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name.empty() ? "Desktop" : name;
}

bool Application::IsAllowedURL(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL anywhere in the text. Bytes above 0x7F pass,
        // which is why the char is made unsigned first.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    for (std::string_view scheme : {"https://", "market://"}) {
        if (url.size() > scheme.size() && caseOf(url.substr(0, scheme.size()), false) == scheme) return true;
    }
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedURL(url)) {
        Log::error("Application: refused to open URL \"" + url +
                   "\": only https:// and market:// links without spaces or control characters are opened");
        return false;
    }
    // Consulted after the check, so a test's opener sees only URLs that passed, and its result is
    // returned unchanged.
    if (auto& opener = state().urlOpener) return opener(url);
    // SDL hands the link to the desktop's opener directly, no shell involved; with no desktop it fails.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("Application: could not open URL \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

void Application::setUrlOpenerForTests(std::function<bool(const std::string&)> opener) {
    state().urlOpener = std::move(opener);
}

// Only raises a flag for quitRequested to report; nothing here stops the program, and only
// resetForTests lowers it.
void Application::Quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }

bool Application::isPaused() { return state().paused; }
bool Application::isFocused() { return state().focused; }
void Application::notifyPause(bool paused) {
    // Stored before the listeners run, so isPaused() already gives the new value inside them.
    // Listeners are called even when the value did not change; focus works the same way.
    state().paused = paused;
    state().pause.call(paused);
}
void Application::notifyFocus(bool focused) {
    state().focused = focused;
    state().focus.call(focused);
}
void Application::notifyLowMemory() { state().lowMemory.call(); }
int Application::addPauseListener(std::function<void(bool)> l) { return state().pause.add(std::move(l)); }
void Application::removePauseListener(int id) { state().pause.remove(id); }
int Application::addFocusListener(std::function<void(bool)> l) { return state().focus.add(std::move(l)); }
void Application::removeFocusListener(int id) { state().focus.remove(id); }
int Application::addLowMemoryListener(std::function<void()> l) { return state().lowMemory.add(std::move(l)); }
void Application::removeLowMemoryListener(int id) { state().lowMemory.remove(id); }

// A reference into the shared state, so callers write screen values through it. It stays valid
// across resetForTests, which assigns in place.
ScreenInfo& Application::screen() { return state().screen; }
int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int rate) { state().targetFrameRate = rate; }

void Application::sleepTimeoutNeverSleep(bool never) {
    state().neverSleep = never;
    // Headless runs have no video subsystem; the flag alone is kept.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (never)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}
bool Application::neverSleep() { return state().neverSleep; }

// Drops listeners and overrides as well as flags. Ids start again at 1, so ids handed out earlier
// must not be used to remove listeners afterwards. SDL's screen saver setting is left as it was.
void Application::resetForTests() { state() = State{}; }

}  // namespace engine
