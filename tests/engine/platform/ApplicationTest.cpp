/*
 * Drives the static Application calls and the default data folder, and compares the getters or
 * recorded side effects with what is expected. Application state is process-wide, so the fixture
 * resets it before and after each test, and replaces the URL opener and log sink with lambdas that
 * record into its own vectors. EnvGuard gives environment variables the same treatment, because
 * the locale and data folder tests change them for the whole process.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace fs = std::filesystem;
using engine::Application;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Both lambdas capture this fixture, so neither may be called after it is destroyed. Error is
    // the one level recorded, so other log lines can't upset the counts.
    void SetUp() override {
        Application::resetForTests();
        Application::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        oldSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Log::setSink(oldSink);
        Application::resetForTests();
    }
    std::vector<std::string> opened, errors;
    engine::Log::Sink oldSink;
};

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // The old value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. A null value unsets the variable.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        // Undone newest first, so a name set twice ends at its original value: LANG set to
        // "es_ES.UTF-8" and then "C" goes back to "es_ES.UTF-8" first, then to what it was before
        // the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // nullopt marks a variable that didn't exist, which is different from one set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ApplicationTest, OnlySafeLinksAreOpened) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/privacy", true},
        {"HTTPS://Example.org", true},
        {"market://details?id=com.mentis.braintraining", true},
        {"Market://details?id=x", true},
        {"http://example.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {std::string("https://a\0b", 11), false},
        {"https://a\x7f", false},
        {"https://", false},
        {" https://example.org", false},
        {"ftp://example.org", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        SCOPED_TRACE(url);
        opened.clear();
        errors.clear();
        EXPECT_EQ(Application::OpenURL(url), allowed);
        // A refused link must never reach the opener and must log exactly one error; an allowed
        // one opens once and logs none.
        EXPECT_EQ(opened.size(), allowed ? 1u : 0u);
        EXPECT_EQ(errors.size(), allowed ? 0u : 1u);
    }
}

TEST_F(ApplicationTest, OpenerFailureIsReturned) {
    // The link itself is acceptable, so the false can come only from the opener.
    Application::setUrlOpenerForTests([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
}

TEST_F(ApplicationTest, ParsesLocaleNames) {
    // Language comes out in lower case and country in upper case, split at "_" or "-", with
    // anything from "." or "@" dropped. In "zh_Hant_TW" the second part is no two-letter country,
    // so the country stays empty instead of becoming TW.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"es_ES.UTF-8", "es", "ES"}, {"pt-br", "pt", "BR"}, {"DE", "de", ""},    {"fr_FR@euro", "fr", "FR"},
        {"ja_JP", "ja", "JP"},       {"C", "", ""},         {"POSIX", "", ""},   {"C.UTF-8", "", ""},
        {"", "", ""},                {"en_", "en", ""},     {"zh_Hant_TW", "zh", ""},
    };
    for (const auto& [text, lang, country] : cases) {
        SCOPED_TRACE(text);
        auto tag = Application::parseLocale(text);
        EXPECT_EQ(tag.language, lang);
        EXPECT_EQ(tag.country, country);
    }
}

TEST_F(ApplicationTest, LanguageAndCountryComeFromEnvironmentOrOverride) {
    EnvGuard env;
    // These variables take precedence over LANG in the usual lookup, so they are cleared to keep
    // the host's settings out of the result.
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "es_ES.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "es");
    EXPECT_EQ(Application::localeCountry(), "ES");

    Application::setSystemLanguageOverride("ko");
    Application::setLocaleCountryOverride("KR");
    EXPECT_EQ(Application::systemLanguage(), "ko");
    EXPECT_EQ(Application::localeCountry(), "KR");
    Application::setSystemLanguageOverride(std::nullopt);
    Application::setLocaleCountryOverride(std::nullopt);

    // "C" names no language, so the language falls back to "en" while the country stays empty.
    // Getting "en" and not "ko" also shows that nullopt lifted the override.
    env.set("LANG", "C");
    EXPECT_EQ(Application::systemLanguage(), "en");
    EXPECT_EQ(Application::localeCountry(), "");
}

TEST_F(ApplicationTest, ListenersHearNotificationsUntilRemoved) {
    std::vector<std::string> heard;
    int p1 = Application::addPauseListener([&](bool v) { heard.push_back(v ? "p1+" : "p1-"); });
    Application::addPauseListener([&](bool v) { heard.push_back(v ? "p2+" : "p2-"); });
    int f = Application::addFocusListener([&](bool v) { heard.push_back(v ? "f+" : "f-"); });
    int m = Application::addLowMemoryListener([&] { heard.push_back("mem"); });
    // A listener that removes itself while being called.
    int once = 0;
    // The id is known only after the call returns, so the lambda captures the variable by
    // reference and reads it when notified.
    once = Application::addFocusListener([&](bool) {
        heard.push_back("once");
        Application::removeFocusListener(once);
    });

    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
    Application::notifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    Application::notifyFocus(false);
    EXPECT_FALSE(Application::isFocused());
    Application::notifyLowMemory();
    // Listeners of one kind are called in the order they were added, and removing one during the
    // call doesn't disturb the rest.
    EXPECT_EQ(heard, (std::vector<std::string>{"p1+", "p2+", "f-", "once", "mem"}));

    heard.clear();
    Application::removePauseListener(p1);
    Application::removeFocusListener(f);
    Application::removeLowMemoryListener(m);
    Application::notifyPause(false);
    Application::notifyFocus(true);
    Application::notifyLowMemory();
    // No second "once" appears, so the listener's removal of itself took effect.
    EXPECT_EQ(heard, (std::vector<std::string>{"p2-"}));
    EXPECT_FALSE(Application::isPaused());
}

TEST_F(ApplicationTest, QuitScreenAndSleepState) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());

    // This is a reference to the shared state, so the write of 120 below shows up in the next
    // screen() call.
    auto& s = Application::screen();
    EXPECT_EQ(s.width, 1080);
    EXPECT_EQ(s.height, 1920);
    EXPECT_EQ(s.refreshRate, 60);
    EXPECT_EQ(s.safeArea, (engine::Rect{0, 0, 1080, 1920}));
    s.refreshRate = 120;
    EXPECT_EQ(Application::screen().refreshRate, 120);

    Application::sleepTimeoutNeverSleep(true);
    EXPECT_TRUE(Application::neverSleep());
    Application::sleepTimeoutNeverSleep(false);
    EXPECT_FALSE(Application::neverSleep());

    Application::resetForTests();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::screen().refreshRate, 60);
}

TEST_F(ApplicationTest, DeviceFacts) {
    EXPECT_GT(Application::systemMemoryMB(), 0);
    EXPECT_FALSE(Application::deviceModel().empty());
    EXPECT_EQ(Application::version(), "0.1.0");
}

TEST(DataDirTest, UsesPerUserDataFolder) {
    // The process id keeps parallel runs apart, and pointing XDG_DATA_HOME here keeps the test out
    // of the user's real data.
    fs::path home = fs::temp_directory_path() / ("mentis-xdg-" + std::to_string(::getpid()));
    EnvGuard env;
    env.set("XDG_DATA_HOME", home.c_str());
    fs::path dir = engine::DefaultDataDir();
    EXPECT_EQ(dir, home / "Mentis" / "Mentis");
    // Nothing in the test creates the folder, so DefaultDataDir has to do it.
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(home);
}

}  // namespace
