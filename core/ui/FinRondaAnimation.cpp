/*
 * Builds the banner's two clips and the controller that switches between them. The controller
 * takes its trigger name from Ctrl_FinRonda, so the event fired there and the transition here
 * can't drift apart.
 */
#include "core/ui/FinRondaAnimation.h"

#include "core/ui/Ctrl_FinRonda.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace mentis {

using engine::ClipBuilder;
using engine::Interp;

std::shared_ptr<engine::AnimationClip> FinRondaShowClip(const std::string& panel) {
    // The panel reaches 1.1 at 0.2 s, settles to 1 at 0.3 s, holds until 0.95 s and is back at 0.2
    // when it switches off at 1.2 s.
    const float end = kFinRondaShowSeconds;
    // Never scale 0: a degenerate rect would still take part in raycasts while on.
    return ClipBuilder("FinRonda_Show", end)
        .active(panel, {{0, true}, {end, false}})
        .scale(panel, {{0, {0.2f, 0.2f}}, {0.2f, {1.1f, 1.1f}}, {0.3f, {1, 1}}, {0.95f, {1, 1}}, {end, {0.2f, 0.2f}}},
               Interp::Smooth)
        .build();
}

std::shared_ptr<engine::AnimationClip> FinRondaHiddenClip(const std::string& panel) {
    return ClipBuilder("FinRonda_Hidden", 0).active(panel, {{0, false}}).build();
}

std::shared_ptr<engine::AnimatorController> FinRondaController(const std::string& panel) {
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->state("Hidden", FinRondaHiddenClip(panel))
        .state("Show", FinRondaShowClip(panel))
        .transition(engine::AnimatorController::kAnyState, Ctrl_FinRonda::kTrigger, "Show")
        .transition("Show", "", "Hidden", 1.f);
    return ctl;
}

}  // namespace mentis
