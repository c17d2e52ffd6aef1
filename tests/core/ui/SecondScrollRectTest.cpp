// A scroll view nested in one that scrolls the other way: which view a scripted drag moves,
// the set-up messages, and a drag cut short by switching the inner view off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/SecondScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using engine::ScrollRect;
using engine::Vec2;

// Counts the drag events an object between the two views gets.
struct DragProbe : engine::Behaviour<DragProbe>,
                   engine::IBeginDragHandler,
                   engine::IDragHandler,
                   engine::IEndDragHandler {
    int events = 0;
    void OnBeginDrag(engine::PointerEventData&) override { ++events; }
    void OnDrag(engine::PointerEventData&) override { ++events; }
    void OnEndDrag(engine::PointerEventData&) override { ++events; }
};

// The defaults describe the normal scene, a vertical inner view in a horizontal outer one, and a
// test names just the flags it changes. Designated initializers must follow the order of the
// fields, so reordering them breaks the callers.
struct Views {
    bool innerVertical = true;      // else horizontal inside a vertical outer view
    bool secondBeforeView = false;  // component order on the inner object
    bool innerBothWays = false;
    bool outerBothWays = false;
    bool outerWrongWay = false;     // the outer view scrolls the inner's way only
    bool probeBetween = false;
};

// Screen centre of the 1080x1920 root canvas; both views are centred on it.
constexpr Vec2 kCentre{540, 960};

class SecondScrollRectTest : public ::testing::Test {
protected:
    // `warnings` collects what building the scene logs.
    void Build(const Views& s, std::vector<std::string>* warnings = nullptr) {
        // Kept because Screen, OuterMoved and InnerMoved need to know which way the views run.
        setup = s;
        // Without this reset the assignment below would create the new harness while the old one
        // is still alive, and two engines would overlap.
        harness.reset();  // a fresh scene each time
        harness = std::make_unique<engine::testing::Harness>(engine::testing::HarnessOptions::Logic());
        engine::Log::Sink previous;
        if (warnings)
            previous = engine::Log::setSink([warnings](engine::LogLevel level, std::string_view m) {
                if (level != engine::LogLevel::Info) warnings->emplace_back(m);
            });
        engine::Engine& e = h().engine();
        e.BeginConstruction();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The outer view normally runs across the inner one, and outerWrongWay flips that. A
        // vertical inner view gives a horizontal outer one, or a vertical one when the flag is
        // set.
        const bool outerH = s.innerVertical != s.outerWrongWay;
        outer = View(canvas, "Outer", {800, 1200}, s.innerVertical ? Vec2{3000, 1200} : Vec2{800, 4000},
                     outerH || s.outerBothWays, !outerH || s.outerBothWays, false);
        // The inner view goes inside the content of the outer one, so it moves along when the
        // outer view scrolls.
        GameObject* parent = outer->content();
        if (s.probeBetween) {
            parent = GameObject::Create("Page", parent);
            parent->transform().stretch();
            probe = parent->AddComponent<DragProbe>();
        }
        inner = View(parent, "Inner", {600, 800}, s.innerVertical ? Vec2{600, 3000} : Vec2{3000, 800},
                     !s.innerVertical || s.innerBothWays, s.innerVertical || s.innerBothWays, s.secondBeforeView);
        second->OtherScrollRect = outer;
        e.EndConstruction();
        // The components start in this frame, so the sink stays in until after it to catch
        // messages logged at start as well as during construction.
        h().Frame();
        if (warnings) engine::Log::setSink(previous);
        // Taken after the first frame, once the views have settled. The distances moved are
        // measured from here for the whole life of the scene, so they add up over several drags.
        outerStart = Offset(outer);
        innerStart = Offset(inner);
    }
    ScrollRect* View(GameObject* parent, const std::string& name, Vec2 size, Vec2 contentSize, bool horizontal,
                     bool vertical, bool secondFirst) {
        GameObject* view = GameObject::Create(name, parent);
        view->transform().place({0, 0}, {}, size);
        // Set in screen space after placing, so that the inner view is centred on the press point
        // wherever its parent content lies.
        view->transform().setPosition({kCentre.x, kCentre.y, 0});
        view->AddComponent<engine::Image>();
        if (secondFirst) second = view->AddComponent<SecondScrollRect>();
        auto* sr = view->AddComponent<ScrollRect>();
        // The outer view is also built with secondFirst false, so the name check is what keeps it
        // from getting a SecondScrollRect.
        if (name == "Inner" && !secondFirst) second = view->AddComponent<SecondScrollRect>();
        GameObject* content = GameObject::Create("Content", view);
        // Anchor and pivot are both at the top left, so the content starts flush with that corner
        // and has room to move left and up. Screen relies on these directions.
        content->transform().place({0, 1}, {}, contentSize, {0, 1});
        sr->setContent(content);
        sr->setHorizontal(horizontal);
        sr->setVertical(vertical);
        // With inertia the content would glide on after the release, and the exact distances below
        // would not hold.
        sr->setInertia(false);
        return sr;
    }
    static Vec2 Offset(ScrollRect* s) { return s->content()->transform().anchoredPosition(); }

    // A step given along the outer view's axis and along the inner view's, turned into screen
    // pixels in the direction each content can move from where it starts.
    Vec2 Screen(float alongOuter, float alongInner) const {
        // With a vertical inner view, Screen(30, 5) is 30 pixels left and 5 up. With a horizontal
        // one it is 5 left and 30 up. A case can thus be written once for both layouts.
        return setup.innerVertical ? Vec2{-alongOuter, alongInner} : Vec2{-alongInner, alongOuter};
    }
    float OuterMoved() const {
        const Vec2 d = Offset(outer) - outerStart;
        // Undoes the signs of Screen, so a positive result means the content followed the drag.
        return setup.innerVertical ? -d.x : d.y;
    }
    float InnerMoved() const {
        const Vec2 d = Offset(inner) - innerStart;
        return setup.innerVertical ? d.y : -d.x;
    }
    // Runs a frame per step so that each step is handled on its own. It returns the new position,
    // which the caller has to carry into the next call.
    Vec2 MoveBy(Vec2 at, Vec2 step) {
        h().Move(at + step);
        h().Frame();
        return at + step;
    }

    engine::testing::Harness& h() { return *harness; }
    std::unique_ptr<engine::testing::Harness> harness;
    Views setup;
    ScrollRect* outer = nullptr;
    ScrollRect* inner = nullptr;
    SecondScrollRect* second = nullptr;
    DragProbe* probe = nullptr;
    Vec2 outerStart, innerStart;
};

TEST_F(SecondScrollRectTest, TheFirstDirectionOfADragPicksTheViewForTheWholeDrag) {
    struct Case {
        const char* name;
        Vec2 begin;               // (along outer, along inner): passes the drag threshold
        std::vector<Vec2> later;  // the same, after the begin
        bool passes;
        float outerMoved, innerMoved;
    };
    // The begin step picks the view and scrolls nothing, so just the later steps count. Mostly
    // across gives 100 + 10 = 110 on the outer view, and the 150 along the inner axis is ignored
    // because the choice holds until release. An equal split, 20 against 20, stays with the inner
    // view.
    const Case cases[] = {
        {"mostly across", {30, 5}, {{100, 0}, {10, 150}}, true, 110, 0},
        {"mostly along", {5, 30}, {{0, 100}, {150, 10}}, false, 0, 110},
        {"diagonal tie", {20, 20}, {{0, 100}}, false, 0, 100},
    };
    for (bool innerVertical : {true, false})
        for (bool secondFirst : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (innerVertical ? ", vertical inner" : ", horizontal inner") +
                             (secondFirst ? ", added before its view" : ""));
                Build({.innerVertical = innerVertical, .secondBeforeView = secondFirst});
                // The component must find the view on its own object in either order of adding,
                // even when it was added first.
                EXPECT_EQ(second->_myScrollRect.get(), inner);
                EXPECT_EQ(second->scrollOtherHorizontally, innerVertical);

                Vec2 at = kCentre;
                h().Press(at);
                h().Frame();
                at = MoveBy(at, Screen(c.begin.x, c.begin.y));
                EXPECT_EQ(second->scrollOther, c.passes);
                // The inner view is disabled for as long as the drag is handed over, and must be
                // enabled again after the release.
                EXPECT_EQ(inner->enabled(), !c.passes);
                for (Vec2 step : c.later) at = MoveBy(at, Screen(step.x, step.y));
                h().Release(at);
                h().Frame();

                EXPECT_FLOAT_EQ(OuterMoved(), c.outerMoved);
                EXPECT_FLOAT_EQ(InnerMoved(), c.innerMoved);
                EXPECT_FALSE(second->scrollOther);
                EXPECT_TRUE(inner->enabled());
                EXPECT_FALSE(outer->dragging());
                    }
}

TEST_F(SecondScrollRectTest, AHandlerBetweenTheViewsGetsNoneOfThePassedDrag) {
    Build({.probeBetween = true});
    // The drag is made in eight equal steps, here 25 across and 1.25 up each. The first is used up
    // by the threshold, leaving 175 for the outer view.
    h().Drag(kCentre, kCentre + Vec2{-200, 10});
    EXPECT_FLOAT_EQ(OuterMoved(), 200 - 200.f / 8);  // the first step only passes the threshold
    // The probe sits on a parent of the inner view, where an event passed up from parent to parent
    // would reach it. Zero events, begin and end included, show that the drag goes straight to the
    // outer view.
    EXPECT_EQ(probe->events, 0);
}

TEST_F(SecondScrollRectTest, WrongSetUpsAreReportedAndDragsStillPass) {
    struct Case {
        Views setup;
        const char* message;  // null: none
        float outerMoved;     // by a mostly-across drag
    };
    // A view set both ways is reported but still hands the drag over. An outer view that runs the
    // wrong way takes the drag and cannot move, hence 0. An outer view set both ways is fine and
    // logs nothing.
    const Case cases[] = {
        {{}, nullptr, 110},
        {{.innerBothWays = true}, "You have added the SecondScrollRect to a scroll view that already has both directions selected", 110},
        {{.outerBothWays = true}, nullptr, 110},
        {{.outerWrongWay = true}, "The other scroll rect doesnt support scrolling horizontally", 0},
        {{.innerVertical = false, .outerWrongWay = true}, "The other scroll rect doesnt support scrolling vertically", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "no message");
        std::vector<std::string> warnings;
        Build(c.setup, &warnings);
        // The whole list is compared, so an extra or repeated warning fails as well as a missing
        // or reworded one.
        if (c.message)
            EXPECT_EQ(warnings, std::vector<std::string>{c.message});
        else
            EXPECT_EQ(warnings, std::vector<std::string>{});

        Vec2 at = kCentre;
        h().Press(at);
        h().Frame();
        // This first step passes the threshold and picks the outer view, so the expected distance
        // comes from the 110 of the next step alone.
        at = MoveBy(at, Screen(30, 5));
        EXPECT_TRUE(second->scrollOther);
        at = MoveBy(at, Screen(110, 0));
        h().Release(at);
        h().Frame();
        EXPECT_FLOAT_EQ(OuterMoved(), c.outerMoved);
        EXPECT_FLOAT_EQ(InnerMoved(), 0);
        EXPECT_TRUE(inner->enabled());
    }
}

TEST_F(SecondScrollRectTest, SwitchedOffMidDragItGivesTheDragBack) {
    Build({});
    Vec2 at = kCentre;
    h().Press(at);
    h().Frame();
    // The first step of 30 begins the drag and the next one moves the outer view by 50, which is
    // the distance expected from here on.
    at = MoveBy(at, Screen(30, 0));
    at = MoveBy(at, Screen(50, 0));
    ASSERT_TRUE(second->scrollOther);
    ASSERT_TRUE(outer->dragging());

    // No frame is run before the checks below, so the drag has to be ended and the inner view
    // enabled again within this call.
    inner->gameObject()->SetActive(false);
    EXPECT_FALSE(second->scrollOther);
    EXPECT_TRUE(inner->enabled());
    EXPECT_FALSE(outer->dragging());
    // The pointer is still down, but neither view owns the drag any more: this step must not add
    // to the 50 already scrolled.
    at = MoveBy(at, Screen(50, 0));
    h().Release(at);
    h().Frame();
    EXPECT_FLOAT_EQ(OuterMoved(), 50);

    // Back on, the inner view scrolls again and still hands drags across.
    inner->gameObject()->SetActive(true);
    h().Drag(kCentre, kCentre + Screen(0, 200));
    EXPECT_FLOAT_EQ(InnerMoved(), 200 - 200.f / 8);
    EXPECT_FLOAT_EQ(OuterMoved(), 50);
    h().Drag(kCentre, kCentre + Screen(200, 0));
    // The distance is still counted from the start of the scene: 50 from the drag that was cut
    // short plus 175 from this one, 225 in all.
    EXPECT_FLOAT_EQ(OuterMoved(), 50 + 200 - 200.f / 8);
}

}  // namespace
}  // namespace mentis::test
