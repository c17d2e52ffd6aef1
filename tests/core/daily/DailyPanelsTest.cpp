// The menu's daily button and the step panel a game shows during the run.
#include "core/SetText.h"
#include "core/daily/DailyKeys.h"
#include "core/daily/DailyPanels.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using namespace mentis::daily;

TEST_F(HubLaunches, DailyMenuButtonNudgesEverySecondUntilTodayIsDone) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "done" : "not done");
        Launch();
        // The mark is written before the button's first frame, so the component finds it when it
        // starts.
        if (done) engine::Prefs::Global().SetInt(DoneKey(LocalToday()), 1);
        GameObject* button = GameObject::Create("BotDaily");
        auto* animator = button->AddComponent<engine::Animator>();
        auto* bot = button->AddComponent<Ctrl_BotDaily>();
        bot->objDone = GameObject::Create("Done", button);
        bot->objPlayNow = GameObject::Create("PlayNow", button);
        // The first frame already sets the two child objects and, while today is open, fires the
        // first nudge; no second has to pass before the check at second 0.
        harness->Frame();
        EXPECT_EQ(bot->objDone->activeSelf(), done);
        EXPECT_EQ(bot->objPlayNow->activeSelf(), !done);
        for (int second = 0; second < 3; ++second) {
            EXPECT_EQ(animator->GetTrigger("mover"), !done) << second;
            // The trigger is cleared after each check, so finding it set on the next pass proves
            // that a new nudge came within that second.
            animator->ResetTrigger("mover");
            harness->Seconds(1.f);
        }
    }
}

// A dot has three states. A score above 50 is passed, a played score of 50 or less is not passed,
// and -1 is not played yet. The arrow marks the dot of the game at the current index.
TEST_F(HubLaunches, DailyStepPanelShowsTheStepAndOneMarkPerGame) {
    GameManager* gm = Launch();
    GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    struct Case {
        int index;
        std::vector<int> results;
        const char* title;
        // Per dot: passed, not passed (fill hidden), arrow.
        std::vector<std::array<bool, 3>> marks;
    } cases[] = {
        {0, {-1, -1, -1, -1, -1}, "category_memory",
         {{false, false, true}, {false, false, false}, {false, false, false}, {false, false, false},
          {false, false, false}}},
        {3, {51, 50, 0, -1, -1}, "category_visuospatial",
         {{true, false, false}, {false, true, false}, {false, true, false}, {false, false, true},
          {false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The panel takes its title, colour and marks from the game manager, so the index and
        // results are set before it is built and run for a frame.
        gm->dailyChallengueGameIndex = c.index;
        gm->juegosDailyResultados = c.results;
        Ctrl_DailyPrefab* panel = BuildDailyStepPanel(harness->Find("Canvas"), {0, 0}, {1, 0.3f});
        harness->Frame();
        EXPECT_EQ(panel->tituloAreaTxt->textCode, c.title);
        EXPECT_EQ(panel->fondoArea->color(), panel->coloresAreas[c.index]);
        // In the second case 51 passes while 50 and 0 do not, which fixes the pass mark just above
        // 50. Dot 3 is the current game and carries the arrow alone; dot 4 has not been reached.
        for (int k = 0; k < 5; ++k) {
            PuntoDaily* dot = panel->puntoJuegos[k].get();
            EXPECT_EQ(dot->superado->activeSelf(), c.marks[k][0]) << "dot " << k;
            EXPECT_EQ(dot->noSuperado->activeSelf(), c.marks[k][1]) << "dot " << k;
            // The fill is hidden just for a failed game, so it is the opposite of noSuperado and
            // stays visible on dots not yet played.
            EXPECT_EQ(dot->colorPunto->activeSelf(), !c.marks[k][1]) << "dot " << k;
            EXPECT_EQ(dot->flecha->activeSelf(), c.marks[k][2]) << "dot " << k;
        }
        // Each case builds its own panel under the same canvas, so the last one is removed before
        // the next is made.
        GameObject::Destroy(panel->gameObject());
    }

    // Past the fifth game the panel keeps its own title and colour.
    gm->dailyChallengueGameIndex = 5;
    Ctrl_DailyPrefab* after = BuildDailyStepPanel(harness->Find("Canvas"), {0, 0}, {1, 0.3f});
    harness->Frame();
    // The areas are numbered 0 to 4. Index 5 is what the run holds after its last report, and it
    // must not be used to look up a title or a colour.
    EXPECT_EQ(after->tituloAreaTxt->textCode, "");
    EXPECT_EQ(after->fondoArea->color(), engine::Color::white());
}

// Markers count from 1 and the run index from 0, so index 2 means marker 3 is the current one.
// Markers 1 and 2 show as completed, and 4 and 5 show nothing.
TEST_F(HubLaunches, DailyStepMarkersInTheThirdGame) {
    GameManager* gm = Launch();
    gm->dailyChallengueGameIndex = 2;
    std::vector<Ctrl_AvandeDaily*> markers;
    for (int num = 1; num <= 5; ++num) {
        GameObject* o = GameObject::Create("Avance" + std::to_string(num));
        auto* m = o->AddComponent<Ctrl_AvandeDaily>();
        m->num = num;
        // The loop goes over the addresses of the three fields, so each gets its own child image.
        // The images start hidden, which means that one found active later was switched on by the
        // marker.
        for (auto* slot : {&m->imgFlecha, &m->imgCompleto, &m->imgActual}) {
            GameObject* img = GameObject::Create("img", o);
            img->SetActive(false);
            *slot = img;
        }
        markers.push_back(m);
    }
    harness->Frame();
    // arrow, completed, current
    const std::array<bool, 3> expected[] = {
        {false, true, false}, {false, true, false}, {true, false, true}, {false, false, false}, {false, false, false}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(markers[i]->imgFlecha->activeSelf(), expected[i][0]) << i + 1;
        EXPECT_EQ(markers[i]->imgCompleto->activeSelf(), expected[i][1]) << i + 1;
        EXPECT_EQ(markers[i]->imgActual->activeSelf(), expected[i][2]) << i + 1;
    }
}

}  // namespace
}  // namespace mentis::test
