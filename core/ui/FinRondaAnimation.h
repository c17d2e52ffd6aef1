#pragma once
// The banner's animation, for any game that carries a Ctrl_FinRonda:
//
//   banner->AddComponent<Animator>()->setController(FinRondaController("Panel"));
//
// `panel` is the path of the banner's visible part below the animated object. It must be a child:
// the clip switches it off while hidden, and the animator's own object has to stay on.
#include <memory>
#include <string>

namespace engine {
class AnimationClip;
class AnimatorController;
}  // namespace engine

namespace mentis {

// Whole show: the panel pops in with a small overshoot, holds, shrinks away and switches off.
// Shorter than the 1.5 s the games wait before the next board.
inline constexpr float kFinRondaShowSeconds = 1.2f;

std::shared_ptr<engine::AnimationClip> FinRondaShowClip(const std::string& panel);
// Holds the panel off.
std::shared_ptr<engine::AnimationClip> FinRondaHiddenClip(const std::string& panel);
// "Hidden" (default) and "Show"; the trigger "iniciar" starts the show from any state, so a call
// during a show starts it over; a finished show goes back to "Hidden".
std::shared_ptr<engine::AnimatorController> FinRondaController(const std::string& panel);

}  // namespace mentis
