#pragma once
// Fits its panel to the screen's safe area (the part free of cut-outs and rounded corners), and
// again whenever the safe area changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Corvane {

class SafeAreaResizer : public engine::Behaviour<SafeAreaResizer> {
public:
    engine::Rect LastSafeArea{0, 0, 0, 0};

    void Refresh();
    void ApplySafeArea(engine::Rect r);

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    bool hasPanel_ = false;
};

}  // namespace Corvane
