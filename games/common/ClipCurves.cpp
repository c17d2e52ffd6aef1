/*
 * Writes linear or constant curves into a clip, working out the path from the player to the target
 * object. Both public functions go through SetCurve, which checks the two objects before it
 * touches the clip.
 */
#include "games/common/ClipCurves.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "games/common/TemplateScene.h"

namespace mentis::games {
namespace {

bool SetCurve(engine::AnimationClip& clip, const engine::GameObject* player, const engine::GameObject* target,
              engine::Property property, engine::Curve curve) {
    // The path is empty both for the player itself and for an object outside its tree. The target
    // != player test tells them apart; without it a stray target's curve would land on the player.
    if (!player || !target || (target != player && PathBelow(player, target).empty())) {
        engine::Log::warning("Clip " + clip.name() + ": its object is not below the clip's player; curve left alone");
        return false;
    }
    clip.setCurve(PathBelow(player, target), property, std::move(curve));
    return true;
}

}  // namespace

void SetLinearCurve(engine::AnimationClip& clip, const engine::GameObject* player, const engine::GameObject* target,
                    engine::Property property, float from, float to) {
    // The result is dropped: a refused curve shows up only as the logged warning.
    SetCurve(clip, player, target, property, engine::Curve::Linear(0, from, 1, to));
}

void SetConstantCurve(engine::AnimationClip& clip, const engine::GameObject* player, const engine::GameObject* target,
                      engine::Property property, float value) {
    SetCurve(clip, player, target, property, engine::Curve::Constant(value));
}

}  // namespace mentis::games
