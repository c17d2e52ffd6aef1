// The data-protection notice: when it shows, what it says by language, acceptance, and the policy
// link.
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/config/AppSettings.h"
#include "services/consent/GDPR.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::Prefs;

// Gives each test a preference store on a real file, so that a value merely set can be told apart
// from one that was saved.
class Gdpr : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        Prefs::SetGlobal(std::make_unique<Prefs>(dataDir / "prefs.json"));
    }
    void TearDown() override {
        // Puts a store without a file in place of the test's own, and reloads the settings because
        // some tests replace them for the whole process.
        Prefs::SetGlobal(std::make_unique<Prefs>(std::filesystem::path()));
        mentis::AppSettings::Reload();
        ServiceFixture::TearDown();
    }

    // A notice as a scene holds it; its start runs on the next frame.
    GDPR* create(const std::string& language = "EN") {
        GameObject* root = GameObject::Create("GDPR");
        auto* notice = root->AddComponent<GDPR>();
        auto* curtain = GameObject::Create("Curtain", root)->AddComponent<engine::Image>();
        curtain->setEnabled(false);
        notice->blackCurtain = curtain;
        GameObject* window = GameObject::Create("Window", root);
        notice->GDPRWindow = window;
        notice->GDPRText = GameObject::Create("Text", window)->AddComponent<engine::RichLabel>();
        notice->acceptButtonText = GameObject::Create("Accept", window)->AddComponent<engine::Label>();
        notice->languageSource = [language] { return language; };
        // Window and curtain both start switched off, so an open window after the tick can only be
        // the notice's own doing.
        window->SetActive(false);
        engine.Tick(0.016f);
        return notice;
    }
    // Needs both parts: a notice with only the window or only the curtain on does not count as
    // open.
    static bool windowOpen(GDPR* g) { return g->GDPRWindow->activeSelf() && g->blackCurtain->enabled(); }
    // Opens the file anew, so it sees only what has been saved and not what the global store still
    // holds in memory.
    Prefs onDisk() const { return Prefs(dataDir / "prefs.json"); }
};

TEST_F(Gdpr, ShownOnlyInTheListedCountriesUntilDone) {
    struct Case {
        const char* country;
        bool storedBefore;
        bool shown;
    };
    const Case cases[] = {
        {"FR", false, true}, {"GB", false, true},  {"AT", false, true},  {"SE", false, true},
        {"US", false, false}, {"CH", false, false}, {"NO", false, false},
        {"fr", false, false},  // compared exactly
        {"", false, false},    // no locale country: outside the list
        {"FR", true, false},   // done once, done for good
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        Prefs::Global().DeleteAll();
        // Saved as well, because a 1 left in the file by an earlier case would satisfy the check
        // on disk without the notice having written it.
        Prefs::Global().Save();
        if (c.storedBefore) Prefs::Global().SetInt(GDPR::PP_GDPR, 1);
        Application::setLocaleCountryOverride(std::string(c.country));
        GDPR* notice = create();
        EXPECT_EQ(windowOpen(notice), c.shown);
        // Not shown means done, and saved at once; shown means nothing stored until accepted.
        EXPECT_EQ(Prefs::Global().GetInt(GDPR::PP_GDPR, 0), c.shown ? 0 : 1);
        // The case stored beforehand sets its value without saving it, so the file says nothing
        // about the notice there.
        if (!c.storedBefore) {
            EXPECT_EQ(onDisk().GetInt(GDPR::PP_GDPR, 0), c.shown ? 0 : 1);
        }
        GameObject::Destroy(notice->gameObject());
    }
}

TEST_F(Gdpr, AcceptingIsSavedAndClosesTheWindowForGood) {
    Application::setLocaleCountryOverride(std::string("ES"));
    GDPR* notice = create("ES");
    ASSERT_TRUE(windowOpen(notice));
    notice->AcceptGDPR();
    // Checked with no frame in between: accepting closes the window and writes the file before it
    // returns.
    EXPECT_FALSE(windowOpen(notice));
    EXPECT_EQ(onDisk().GetInt(GDPR::PP_GDPR, 0), 1);
    EXPECT_EQ(countLogs("ACCEPT GDPR"), 1);

    GameObject::Destroy(notice->gameObject());
    // A second notice in the same country, where the first one did open, so only the stored
    // acceptance can keep this one shut.
    EXPECT_FALSE(windowOpen(create("ES")));
}

// The language comes from languageSource and not from the country. The country stays DE
// throughout, just to make the notice show, and even the language DE gets the English text.
TEST_F(Gdpr, TextsByLanguageWithEnglishForTheRest) {
    struct Case {
        const char* language;
        const char* button;
        const char* linkWords;
        const char* opening;
    };
    const Case cases[] = {
        {"ES", "Aceptar", "Política de Uso de datos", "Nos tomamos muy en serio"},
        {"FR", "Acceptez", "politique d'utilisation des données.", "Nous prenons très au sérieux"},
        {"PT", "Aceite", "Política de uso de dados", "Nós levamos a proteção"},
        {"IT", "Accettare", "politica di utilizzo dei dati", "Prendiamo molto sul serio"},
        {"EN", "Accept", "Usage Data Policy", "We take the protection"},
        {"RU", "Accept", "Usage Data Policy", "We take the protection"},
        {"DE", "Accept", "Usage Data Policy", "We take the protection"},
        {"JP", "Accept", "Usage Data Policy", "We take the protection"},
        {"NL", "Accept", "Usage Data Policy", "We take the protection"},
    };
    Application::setLocaleCountryOverride(std::string("DE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Prefs::Global().DeleteAll();
        GDPR* notice = create(c.language);
        ASSERT_TRUE(windowOpen(notice));
        const std::string text = notice->GDPRText->text();
        // rfind with start position 0 can only match at the very beginning, so this tests how the
        // text starts.
        EXPECT_EQ(text.rfind(c.opening, 0), 0u);
        // Line breaks shown as such, the link words last and in blue.
        EXPECT_EQ(text.find("<br>"), std::string::npos);
        // A full stop followed by an empty line proves that the breaks were turned into real ones,
        // not simply removed.
        EXPECT_NE(text.find(".\n\n"), std::string::npos);
        const std::string link = std::string("<color=blue>") + c.linkWords + "</color>";
        // Stops before the subtraction below: with a shorter text the unsigned difference would
        // wrap round and substr would throw.
        ASSERT_GE(text.size(), link.size());
        EXPECT_EQ(text.substr(text.size() - link.size()), link);
        EXPECT_EQ(notice->acceptButtonText->text(), c.button);
        GameObject::Destroy(notice->gameObject());
    }
}

// Only the https address may reach the opener; plain http, other schemes and an empty setting open
// nothing.
TEST_F(Gdpr, PolicyLinkOpensOnlyAnHttpsAddress) {
    std::vector<std::string> opened;
    // The opener keeps a reference to the local list, so it must be removed before the test
    // returns.
    Application::setUrlOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* configured;
        std::optional<const char*> opens;
    };
    const Case cases[] = {
        {"https://example.test/privacy/", "https://example.test/privacy/"},
        {"http://example.test/privacy/", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"market://details?id=x", std::nullopt},
        {"", std::nullopt},
    };
    Application::setLocaleCountryOverride(std::string("IT"));
    GDPR* notice = create("IT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        opened.clear();
        // The address is pasted into the JSON text unescaped, so a case must not contain quotes or
        // backslashes. One notice serves all cases, which shows that the address is read at each
        // call.
        mentis::AppSettings::Set(mentis::AppSettings::Parse(
            std::string(R"({"links": {"privacyPolicy": ")") + c.configured + R"("}})", "test"));
        notice->OpenPrivacyPolicy();
        if (c.opens) EXPECT_EQ(opened, std::vector<std::string>{*c.opens});
        else EXPECT_TRUE(opened.empty());
    }
    Application::setUrlOpenerForTests(nullptr);
}

TEST_F(Gdpr, ShippedPolicyAddressIsHttpsOnThePrivacyPath) {
    const auto previousRoot = engine::Resources::root();
    // The root points to the shipped resources only while the settings are read and is restored
    // before any check, so a failed one cannot leave it changed for other tests.
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    mentis::AppSettings::Reload();
    engine::Resources::SetRoot(previousRoot);
    const std::string url = GDPR::PrivacyPolicyUrl();
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    // "/privacy/" has 9 characters; a shorter address would make the unsigned subtraction below
    // wrap round.
    ASSERT_GE(url.size(), 9u);
    EXPECT_EQ(url.substr(url.size() - 9), "/privacy/");
}

}  // namespace
