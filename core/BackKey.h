#pragma once
// The back key goes to the topmost open window. The hub's windows over a scene's own screens take
// it first: the notice that progress will not be kept and the rate window close on it, the
// data-protection notice and the guided test's screens ignore it (the guided games have their own
// rule). The local ad network's screens and consent form, above everything, handle it themselves.
// Only when none of them is open does a scene's own handler (exit prompt, settings panel, back
// buttons) see the key.
#include "engine/core/Component.h"

namespace mentis {

enum class BackKeyOwner { Scene, DataNotice, RateWindow, Notice, GuidedTest, AdScreen };

// The topmost hub window open now or at the end of the last frame, so the answer does not depend
// on which handler runs first in the frame the key went down (one of them may close a window).
BackKeyOwner BackKeyOwnerNow();

// Whether the back key went down this frame and belongs to the scene's own screens.
bool SceneBackKeyDown();

// Lives on the hub object: closes the data notice on the back key and remembers, at the end of
// each frame, which window is on top.
class BackKeyRouter : public engine::Behaviour<BackKeyRouter> {
protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace mentis
