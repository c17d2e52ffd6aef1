#pragma once
// Edits of a board's end-animation curves, addressed by object rather than by a path written by
// hand: `target` lies below `player`, the object whose clip player runs the clip. A target not
// below the player is reported and left alone.
#include "engine/anim/AnimationClip.h"

namespace engine {
class GameObject;
}

namespace mentis::games {

// From `from` at time 0 to `to` at time 1.
void SetLinearCurve(engine::AnimationClip& clip, const engine::GameObject* player, const engine::GameObject* target,
                    engine::Property property, float from, float to);
// Holds `value`.
void SetConstantCurve(engine::AnimationClip& clip, const engine::GameObject* player, const engine::GameObject* target,
                      engine::Property property, float value);

}  // namespace mentis::games
