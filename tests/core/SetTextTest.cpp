// Coded labels: the text and font of the current language, before and after the hub exists, and
// the title label that reads its own table.
#include <fstream>

#include "core/GameTextsContainer.h"
#include "core/GameTitleText.h"
#include "core/SetText.h"
#include "engine/render/Font.h"
#include "engine/ui/Label.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using texts::LanguageCode;

// Runs the labels against a small text table written into the test's own folder, on a device set
// to Spanish. Tests choose between Launch, which creates the hub, and StartEngine, which leaves it
// out, to see where a label takes its language from.
class CodedLabels : public HubLaunches {
protected:
    void SetUp() override {
        // Must come first: it creates dir_ and resets Application, so the folder and the language
        // override below depend on it having run.
        HubLaunches::SetUp();
        // StartEngine hands this to the harness, so it has to be set before a test launches
        // anything.
        resourceRoot = dir_ / "resources";
        fs::create_directories(resourceRoot);
        // The gaps are deliberate: "empty" has text in ES only, and there is no JP or CN column.
        // Binary mode keeps the line ends exactly as written.
        std::ofstream(resourceRoot / "Texts.csv", std::ios::binary)
            << "Code,EN,ES,RU\r\n"
               "greet,Hello,Hola,Привет\r\n"
               "empty,,Vacío,\r\n"
               "lines,One<br>Two,Uno<br>Dos,Один<br>Два\r\n"
               "game_title,Title EN,Title ES,Title RU\r\n";
        engine::Application::setSystemLanguageOverride("es");
    }
    // A label object with a coded text, created as a scene would create it.
    template <class L = engine::Label>
    SetText* Coded(const std::string& name, const std::string& code, bool manualFont = false) {
        // The code and the font flag are set after AddComponent, so the construction bracket is
        // needed for the component to start with them in place.
        harness->engine().BeginConstruction();
        GameObject* o = GameObject::Create(name);
        auto* label = o->AddComponent<L>();
        // A font that differs from the ones the tests expect for RU and JP, so a replaced font
        // would show.
        if (manualFont) label->setFont(&engine::Fonts::NormalBold());
        auto* coded = o->AddComponent<SetText>();
        coded->textCode = code;
        coded->manualFont = manualFont;
        harness->engine().EndConstruction();
        return coded;
    }
    std::string Shown(const std::string& name) { return harness->LabelText(name); }
    const engine::FontChain* FontOf(const std::string& name) {
        return harness->Find(name)->GetComponent<engine::Label>()->font();
    }
};

TEST_F(CodedLabels, LabelsBeforeTheHubShowTheDeviceLanguageThenFollowTheHub) {
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);
        p.SetString("Language", "RU");
    });
    // No hub yet, so the stored RU is not used and the label shows the device's Spanish.
    StartEngine();
    Coded("Greet", "greet");
    harness->Frame();
    EXPECT_EQ(Shown("Greet"), "Hola");

    // The hub picks up the stored RU, and the label that already exists changes both text and font
    // on the next frame.
    harness->engine().BeginConstruction();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    harness->engine().EndConstruction();
    harness->Frame();
    EXPECT_EQ(Shown("Greet"), "Привет");
    EXPECT_EQ(FontOf("Greet"), &engine::Fonts::Russian());
}

TEST_F(CodedLabels, LanguageChangeReachesEveryLabelOnTheNextFrame) {
    GameManager* gm = Launch();  // first run on a Spanish device
    Coded("Greet", "greet");
    Coded("Own", "greet", /*manualFont=*/true);
    Coded<engine::RichLabel>("Rich", "lines");
    Coded("Blank", "");
    Coded("Empty", "empty");
    Coded("Missing", "nope");
    harness->Frame();
    EXPECT_EQ(Shown("Greet"), "Hola");
    // The table's <br> reaches the label as a line feed followed by a carriage return.
    EXPECT_EQ(Shown("Rich"), "Uno\n\rDos");
    EXPECT_EQ(Shown("Blank"), "");
    EXPECT_EQ(Shown("Empty"), "Vacío");
    // An unknown code shows the code itself plus a notice, so "nope" can be spotted on screen.
    EXPECT_EQ(Shown("Missing"), "nope Key Not Found");

    ASSERT_TRUE(gm->SetLanguage(LanguageCode::RU));
    EXPECT_EQ(Shown("Greet"), "Hola");  // labels follow on their next frame
    harness->Frame();
    EXPECT_EQ(Shown("Greet"), "Привет");
    EXPECT_EQ(FontOf("Greet"), &engine::Fonts::Russian());
    EXPECT_EQ(Shown("Own"), "Привет");
    // manualFont protects the font only; the text above still changed to Russian.
    EXPECT_EQ(FontOf("Own"), &engine::Fonts::NormalBold());
    EXPECT_EQ(FontOf("Rich"), gm->GetProFont());
    EXPECT_EQ(Shown("Blank"), "");
    // The key exists but its RU cell is blank, which gives a different notice from a missing key.
    // In Spanish the same label showed "Vacío".
    EXPECT_EQ(Shown("Empty"), "NoTextFound");

    // A language without a column in the table shows the missing-key form, not a crash.
    ASSERT_TRUE(gm->SetLanguage(LanguageCode::JP));
    harness->Frame();
    EXPECT_EQ(Shown("Greet"), "greet Key Not Found");
    // The font moves on from Russian even though no text was found.
    EXPECT_EQ(FontOf("Greet"), &engine::Fonts::Normal());
}

TEST_F(CodedLabels, TextContainerLoadsOnceAndIgnoresALaterCopy) {
    GameManager* gm = Launch();
    GameTextsContainer* live = GameTextsContainer::Instance;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject(), gm->gameObject());
    // Reads EN while the hub runs in Spanish, so lookups are not tied to the current language.
    EXPECT_EQ(live->texts_.GetText(LanguageCode::EN, "greet"), "Hello");
    GameObject::Create("Other")->AddComponent<GameTextsContainer>();
    EXPECT_EQ(GameTextsContainer::Instance, live);
}

TEST_F(CodedLabels, TitleLabelWorksWithoutTheHub) {
    struct Case {
        const char* name;
        int launched;           // -1: key missing
        const char* language;   // nullptr: key missing
        const char* shown;
    };
    // Without "Launched" the stored RU is ignored and the device's Spanish wins. After a first
    // launch the device no longer counts: a missing language gives English, and so does CN, where
    // a coded label would show a missing-key notice.
    const Case cases[] = {
        {"first run: device language", -1, "RU", "Title ES"},
        {"stored language", 1, "RU", "Title RU"},
        {"stored CN falls back", 1, "CN", "Title EN"},
        {"nothing stored", 1, nullptr, "Title EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored([&](engine::Prefs& p) {
            p.DeleteAll();
            if (c.launched >= 0) p.SetInt("Launched", c.launched);
            if (c.language) p.SetString("Language", c.language);
        });
        StartEngine();
        GameObject* title = GameObject::Create("Title");
        title->AddComponent<engine::Label>();
        title->AddComponent<GameTitleText>();
        // No frame has run since the component was added, so the title must be set at once.
        EXPECT_EQ(Shown("Title"), c.shown);
        EXPECT_EQ(GameManager::Instance, nullptr);
        // Reads the file afresh. In the first case it must still say RU although the label shows
        // Spanish.
        EXPECT_EQ(OnDisk().GetString("Language", "(none)"), c.language ? c.language : "(none)");  // nothing written
    }
}

}  // namespace
}  // namespace mentis::test
