/*
 * Keeps the labels of a group at one font size: refresh finds the smallest best-fit size among
 * them and hands it to all as a ceiling, measuring a label again when one of its cached inputs has
 * changed.
 */
#include "engine/ui/BestFitGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void BestFitGroup::add(Label* label) {
    if (!label) return;
    members_.push_back({Ref<Label>(label), {}});
    shared_ = 0;
    measuredAt_ = ~uint64_t{0};
}

std::vector<Label*> BestFitGroup::labels() const {
    std::vector<Label*> out;
    for (const Member& m : members_)
        if (Label* label = m.label.get()) out.push_back(label);
    return out;
}

void BestFitGroup::refresh() {
    if (measuredAt_ == LayoutChanges::Count()) return;
    int smallest = 0;
    for (Member& m : members_) {
        Label* label = m.label.get();
        if (!label || !label->bestFit()) continue;
        const Vec2 box = label->transform().size();
        if (m.fit == 0 || label->text() != m.text || box != m.box || label->font() != m.font ||
            label->bold() != m.bold || label->bestFitMin() != m.range[0] || label->bestFitMax() != m.range[1]) {
            m.text = label->text();
            m.box = box;
            m.font = label->font();
            m.bold = label->bold();
            m.range[0] = label->bestFitMin();
            m.range[1] = label->bestFitMax();
            m.fit = label->bestFitSize();
        }
        // An empty label has nothing to fit and must not pull the others up to its maximum.
        if (m.text.empty()) continue;
        // Zero means no fit found yet; fits of 40, 32 and 36 end at 32.
        smallest = smallest == 0 ? m.fit : std::min(smallest, m.fit);
    }
    shared_ = smallest;
    for (Member& m : members_)
        if (Label* label = m.label.get()) label->setFitCeiling(smallest);
    // The count is read again after the ceilings are set, so a change they make to it does not
    // start another pass next frame.
    measuredAt_ = LayoutChanges::Count();
}

}  // namespace engine
