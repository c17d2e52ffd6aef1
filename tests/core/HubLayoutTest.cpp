// Every hub screen at the common screen shapes (phones 9:16 and 9:20, a 3:4 tablet, a 16:9 desktop)
// in a Latin, a Cyrillic and a Japanese language: nothing shown lies outside the screen or crosses
// the panel it sits on (scrolled lists are checked across only). With MENTIS_SHOTS set to a folder,
// each screen is also written there as a PNG to look at.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "core/daily/DailyRun.h"
#include "core/daily/DailyKeys.h"
#include "core/daily/DailyScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BestFitGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "games/GameList.h"
#include "games/common/GameController.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using engine::Vec2;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"9x16", 1080, 1920}, {"9x20", 1080, 2400}, {"3x4", 1536, 2048}, {"16x9", 1920, 1080}};
// Every shape in English; the narrowest in the languages with the longest and the unspaced texts.
constexpr const char* kLanguages[] = {"EN", "RU", "JP"};
// Canvas units of a 1080-wide column: smaller text is no longer read at arm's length on a phone.
constexpr int kReadableFloor = 22;

struct Box {
    Vec2 min, max;
    bool inside(const Box& outer, float slack) const {
        return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
               max.y <= outer.max.y + slack;
    }
};

Box BoxOf(const GameObject* o) {
    Vec2 w[4];
    o->transform().worldCorners(w);
    Box b{w[0], w[0]};
    for (const Vec2& p : w) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

bool Under(const GameObject* o, const GameObject* ancestor) {
    for (const GameObject* p = o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

Box WorldBox(const GameObject* o, engine::Rect local) {
    const engine::Affine2 m = o->transform().localToWorld();
    Box b{m.apply({local.x, local.y}), m.apply({local.x, local.y})};
    for (Vec2 p : {Vec2{local.x + local.w, local.y}, Vec2{local.x, local.y + local.h},
                   Vec2{local.x + local.w, local.y + local.h}}) {
        p = m.apply(p);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// What a framed picture (a panel, a button) leaves for its content: its rect less the outer half
// of the picture's slice border, where the frame's edge and its round corners are drawn.
std::optional<Box> FrameInside(const GameObject* o) {
    const auto* image = o->GetComponent<engine::Image>();
    if (!image || !image->isActiveAndEnabled() || image->color().a <= 0 || !image->sprite() ||
        !image->sprite()->hasBorder() || image->type() == engine::ImageType::Filled)
        return std::nullopt;
    const engine::Sprite& sprite = *image->sprite();
    const engine::Rect rc = image->type() == engine::ImageType::Simple ? image->drawnRect() : o->transform().rect();
    float inset[4];  // left, bottom, right, top in the rect's units
    if (image->type() == engine::ImageType::Sliced) {
        const float k =
            engine::Renderer::kReferencePixelsPerUnit / sprite.pixelsPerUnit / image->pixelsPerUnitMultiplier();
        // Borders wider than the rect are drawn shrunk to fit it.
        const float sx = std::min(1.f, rc.w / ((sprite.border[0] + sprite.border[2]) * k + 1e-3f));
        const float sy = std::min(1.f, rc.h / ((sprite.border[1] + sprite.border[3]) * k + 1e-3f));
        for (int i = 0; i < 4; ++i) inset[i] = sprite.border[i] * k * (i % 2 ? sy : sx);
    } else {
        // A stretched picture stretches its frame with it.
        const Vec2 px = sprite.region.size();
        for (int i = 0; i < 4; ++i) inset[i] = sprite.border[i] / (i % 2 ? px.y : px.x) * (i % 2 ? rc.h : rc.w);
    }
    for (float& v : inset) v /= 2;
    return WorldBox(o, {rc.x + inset[0], rc.y + inset[1], rc.w - inset[0] - inset[2], rc.h - inset[1] - inset[3]});
}

// What the text of a label covers (its laid lines), in world units.
std::optional<Box> TextBox(const engine::Label& label) {
    const engine::TextLayout& l = label.layout();
    if (l.lines.empty()) return std::nullopt;
    float left = 1e9f, right = -1e9f;
    for (const engine::TextLine& line : l.lines) {
        left = std::min(left, line.left);
        right = std::max(right, line.left + line.width);
    }
    const float top = l.lines.front().top, bottom = l.lines.back().top + l.lines.back().height;
    const engine::Rect rc = label.transform().rect();
    return WorldBox(label.gameObject(), {rc.x + left, rc.y + rc.h - bottom, right - left, bottom - top});
}

std::string PathOf(const GameObject* o) {
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

class HubLayout : public MenuLaunches {
protected:
    // Every shown graphic inside the screen, and inside the nearest ancestor named "Panel"; inside a
    // 9-sliced frame, within the frame's border. Every shown text within its rect, at a readable
    // size, and the same size as the others of its best-fit group.
    // `only`: check that subtree alone; `frames`: also the frame pictures' borders.
    void ExpectFits(const std::string& what, const std::string& only = {}, bool frames = true) {
        SCOPED_TRACE(what);
        const Vec2 screen = engine::Canvas::ScreenSize();
        const Box whole{{0, 0}, screen};
        engine::Engine& e = harness->engine();
        std::vector<const GameObject*> scrolled;
        for (engine::ScrollRect* s : e.FindObjectsOfType<engine::ScrollRect>())
            if (s->content()) scrolled.push_back(s->content());
        int checked = 0;
        for (engine::Graphic* g : e.FindObjectsOfType<engine::Graphic>()) {
            const GameObject* o = g->gameObject();
            if (!g->isActiveAndEnabled() || g->color().a <= 0) continue;
            if (!only.empty() && PathOf(o).rfind(only, 0) != 0) continue;
            const Box b = BoxOf(o);
            if (b.max.x - b.min.x < 1 || b.max.y - b.min.y < 1) continue;
            bool inScroll = false;
            for (const GameObject* c : scrolled) inScroll = inScroll || Under(o, c);
            const Box bounds = inScroll ? Box{{0, b.min.y}, {screen.x, b.max.y}} : whole;
            EXPECT_TRUE(b.inside(bounds, 2)) << PathOf(o) << " [" << b.min.x << "," << b.min.y << " .. " << b.max.x
                                              << "," << b.max.y << "] on " << screen.x << "x" << screen.y;
            for (const GameObject* p = o->parent(); p; p = p->parent())
                if (p->name() == "Panel") {
                    EXPECT_TRUE(b.inside(BoxOf(p), 2)) << PathOf(o) << " crosses " << PathOf(p);
                    break;
                }
            const auto* label = dynamic_cast<const engine::Label*>(g);
            const std::optional<Box> text = label ? TextBox(*label) : std::nullopt;
            if (label && !label->text().empty()) {
                const engine::TextLayout& l = label->layout();
                const Vec2 box = o->transform().size();
                EXPECT_TRUE(l.textSize.x <= box.x + 1 && l.textSize.y <= box.y + 1)
                    << PathOf(o) << " \"" << label->text() << "\" needs " << l.textSize.x << "x" << l.textSize.y
                    << " of its " << box.x << "x" << box.y;
                EXPECT_GE(l.chosenFontSize, kReadableFloor) << PathOf(o) << " \"" << label->text() << "\"";
            }
            // Within the border of the nearest 9-sliced frame around it (a text by its lines).
            for (const GameObject* p = o->parent(); frames && p; p = p->parent())
                if (const std::optional<Box> frame = FrameInside(p)) {
                    EXPECT_TRUE((text ? *text : b).inside(*frame, 2)) << PathOf(o) << " lies on the frame of " << PathOf(p);
                    break;
                }
            ++checked;
        }
        EXPECT_GT(checked, 5);
        for (engine::BestFitGroup* group : e.FindObjectsOfType<engine::BestFitGroup>()) {
            std::set<int> sizes;
            for (const engine::Label* label : group->labels())
                if (label->isActiveAndEnabled() && !label->text().empty()) sizes.insert(label->layout().chosenFontSize);
            EXPECT_LE(sizes.size(), 1u) << PathOf(group->gameObject()) << " shows its texts at several sizes";
        }
        if (const char* dir = std::getenv("MENTIS_SHOTS")) {
            std::filesystem::create_directories(dir);
            std::string name = what;
            for (char& c : name)
                if (c == ' ' || c == '/') c = '_';
            harness->Screenshot(std::string(dir) + "/" + name + ".png");
        }
    }
    // A launch at the shape that opens `scene` among the app's hub scenes.
    void OpenScene(const std::string& scene, const std::function<void(GameManager&)>& beforeStart = {}) {
        StartEngine();
        engine::Engine& e = harness->engine();
        RegisterMenuScenes(e);
        e.RegisterScene("DailyChallenge", daily::BuildDailyChallengeScene);
        e.RegisterScene("PairsOfCards", games::FindGame("PairsOfCards")->build);
        ASSERT_TRUE(e.LoadSceneNow(scene));
        if (beforeStart) beforeStart(*GameManager::Instance);
        harness->Frame();
    }
    // Another scene of the same launch, as a scene change leaves it (the hub object stays).
    void OpenAgain(const std::string& scene, const std::function<void(GameManager&)>& beforeStart = {}) {
        ASSERT_TRUE(harness->engine().LoadSceneNow(scene));
        if (beforeStart) beforeStart(*GameManager::Instance);
        harness->Frames(2);
    }
    void Launch(const Shape& s, const char* language, const std::function<void(engine::Prefs&)>& fill) {
        Quit();
        std::filesystem::remove(dir_ / "prefs.json");
        Stored([&](engine::Prefs& p) {
            p.SetInt("Launched", 1);
            p.SetInt("Sessions", 5);
            p.SetInt("RateShown", 1);
            p.SetInt("GDPR_SHOWN", 1);
            p.SetString("Language", language);
            p.SetString("CustomExperience_CurrentState", "Finished");
            if (fill) fill(p);
        });
        draw = true;
        width = s.width;
        height = s.height;
    }
};

// One test per shape, so they run side by side.
class HubLayoutAtShape : public HubLayout, public ::testing::WithParamInterface<Shape> {};

TEST_P(HubLayoutAtShape, EveryHubScreenFitsEveryShapeAndLanguage) {
    const auto done = [](GameManager&) { engine::Prefs::Global().SetInt(daily::DoneKey(daily::LocalToday()), 1); };
    const Shape& shape = GetParam();
    for (const char* language : kLanguages) {
        const std::string at = std::string(shape.name) + " " + language;
        Launch(shape, language, [](engine::Prefs& p) { p.SetInt("PC_launched", 1); });
        OpenScene("MainMenu");
        harness->Frame();
        ExpectFits("menu " + at);
        GameManager::Instance->OpenRateWindow();
        harness->Frame();
        ExpectFits("rate window " + at);
        GameManager::Instance->PressCloseRateWindow();
        ASSERT_TRUE(harness->TapObject("Canvas/Header/SettingsButton"));
        harness->Frame();
        ExpectFits("settings " + at);
        // With every action button up (a promotion and an ad network whose consent form can be
        // reopened), and the app-open loading screen over everything.
        if (GameObject* consent = harness->Find("Canvas/Settings/Panel/Actions/ModifyConsent")) consent->SetActive(true);
        harness->Frame();
        ExpectFits("settings with consent " + at);
        ASSERT_NE(harness->Find("AppOpenLoading/LoadingScreen"), nullptr);
        harness->Find("AppOpenLoading/LoadingScreen")->SetActive(true);
        harness->Frame();
        ExpectFits("app-open loading " + at);
        harness->Find("AppOpenLoading/LoadingScreen")->SetActive(false);

        OpenAgain("DailyChallenge");
        ExpectFits("daily " + at);
        // A game opened by the run shows the run's start panel over its level selector.
        OpenAgain("PairsOfCards", [](GameManager& gm) {
            gm.modoDailyChallengue = true;
            gm.juegosDailyChallengue = {"PairsOfCards", "FindTheNew", "TapColors", "MasterMind", "Laberinto"};
            gm.dailyChallengueGameIndex = 0;
            gm.juegosDailyResultados = {-1, -1, -1, -1, -1};
        });
        ASSERT_TRUE(harness->Active("Canvas/LevelSelector/DailyStart"));
        ExpectFits("daily start " + at, "Canvas/LevelSelector/DailyStart");
        OpenAgain("DailyChallenge", [](GameManager& gm) {
            gm.modoDailyChallengue = false;
            gm.juegosDailyChallengue = {"TapColors", "MasterMind", "WordSearch", "Figures", "Laberinto"};
            gm.juegosDailyResultados = {90, 75, 60, 45, 100};
            daily::RunStateOf(gm).progress.ended = true;
            daily::RunStateOf(gm).progress.unshownScore = daily::RunScore{74, 12};
        });
        ASSERT_TRUE(harness->Active("Canvas/Resultado"));
        ExpectFits("daily result " + at);
        // Today's run done: the daily scene's countdown and the menu's done button.
        OpenAgain("DailyChallenge", done);
        ExpectFits("daily done " + at);
        OpenAgain("MainMenu");
        ASSERT_TRUE(harness->Active("Canvas/DailyButton/Done"));
        ExpectFits("menu daily done " + at);

        Launch(shape, language, [](engine::Prefs& p) { p.DeleteKey("GDPR_SHOWN"); });
        engine::Application::setLocaleCountryOverride("ES");
        OpenScene("MainMenu");
        harness->Frame();
        ASSERT_TRUE(harness->Active("Canvas/GDPR/Window"));
        ExpectFits("notice " + at);
        engine::Application::setLocaleCountryOverride(std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(HubLayout, HubLayoutAtShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace mentis::test

namespace mentis::test {
namespace {

// The selector, the tutorial and the end screen of every built game; on the end screen the panel's score, end text, final time and buttons stay
// inside the picture's inner line (a twelfth of the panel on each side) and every text fits its
// box, with the longest end text of the language. A game lays out in a portrait column, so 9:16,
// 3:4 and 16:9 share one layout at different scales: every shape in English, and the tightest
// (9:16) in Russian and Japanese.
TEST_F(HubLayout, EveryGamesScreensAndEndPanelFitEveryShapeAndLanguage) {
    for (const games::GameDescriptor& game : games::GameList()) {
        if (!game.build) continue;
        const std::string scene(game.entry.scene);
        for (const Shape& shape : kShapes)
            for (const char* language : kLanguages) {
                if (language != kLanguages[0] && shape.height != 1920) continue;
                const std::string at = scene + " " + shape.name + " " + language;
                SCOPED_TRACE(at);
                Launch(shape, language, [&](engine::Prefs& p) { p.SetInt(game.entry.LaunchedKey(), 1); });
                StartEngine();
                harness->engine().RegisterScene(scene, game.build);
                ASSERT_TRUE(harness->engine().LoadSceneNow(scene));
                harness->Frame();
                games::GameController* c = games::GameController::Instance;
                ASSERT_TRUE(c);
                ExpectFits("selector " + at, {}, false);
                c->PressTutorialButton();
                harness->Frame();
                ExpectFits("tutorial " + at, {}, false);
                c->PressCloseTutorialButton();
                // Long frames: the drawn waits would cost seconds at these sizes.
                c->OpenLevel(c->levels().front());
                for (int i = 0; i < 2; ++i) harness->Frame(0.35f);
                c->FinishLevel();
                for (int i = 0; i < 2; ++i) harness->Frame(0.35f);
                ASSERT_TRUE(harness->Active("Canvas/Game/EndPanel/Panel"));
                // The longest of the end texts the score bands draw from.
                std::string longest;
                for (const char* band : {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3", "d1", "d2"}) {
                    const std::string text = games::GameController::GetText(std::string("PC_levelcompleted_") + band);
                    if (text.size() > longest.size()) longest = text;
                }
                c->levelCompletedText_->setText(longest);
                if (c->options().showsFinalTime) c->finalTimeText_->setText("59:59");
                harness->Frame();
                // The panel's own inner line is checked below.
                ExpectFits("end panel " + at, "Canvas/Game/EndPanel", false);

                const GameObject* panel = harness->Find("Canvas/Game/EndPanel/Panel");
                Box frame = BoxOf(panel);
                const Vec2 inset = (frame.max - frame.min) * (1.f / 12);
                frame = {frame.min + inset, frame.max - inset};
                for (engine::Graphic* g : harness->engine().FindObjectsOfType<engine::Graphic>()) {
                    const GameObject* o = g->gameObject();
                    if (o == panel || !Under(o, panel) || !g->isActiveAndEnabled()) continue;
                    EXPECT_TRUE(BoxOf(o).inside(frame, 1)) << PathOf(o) << " crosses the panel's inner line";
                    if (auto* label = dynamic_cast<engine::Label*>(g); label && !label->text().empty()) {
                        EXPECT_TRUE(label->layout().fits) << PathOf(o) << " \"" << label->text() << "\" overruns its box";
                    }
                }
            }
    }
}

}  // namespace
}  // namespace mentis::test
