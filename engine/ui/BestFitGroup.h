#pragma once
// Labels shown as one set (a row of names, a column of titles) take one font size: each member
// asks best fit for its own text and rect, and all keep to the smallest answer instead of each
// shrinking alone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayoutChanges.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

namespace engine {

class BestFitGroup : public Behaviour<BestFitGroup> {
public:
    void add(Label* label);
    std::vector<Label*> labels() const;
    // The size every member keeps to now (0 before the first pass or without members).
    int sharedSize() const { return shared_; }
    // Measures members whose text, rect or style changed and hands the smallest size to all.
    void refresh();
    void LateUpdate() override { refresh(); }

private:
    struct Member {
        Ref<Label> label;
        std::string text;
        Vec2 box{-1, -1};
        const FontChain* font = nullptr;
        bool bold = false;
        int range[2] = {0, 0};
        int fit = 0;
    };
    std::vector<Member> members_;
    int shared_ = 0;
    // Whatever a member's fit depends on (text, style, rect, the member itself) moves the layout
    // count, so a frame with the count where the last pass left it has nothing to measure.
    uint64_t measuredAt_ = ~uint64_t{0};
};

}  // namespace engine
