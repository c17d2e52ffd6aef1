#include "engine/anim/AnimSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct State {
    // The engine we are installed on is known by its scene root: a handle to it reads
    // null once that engine is gone, even if a new one takes the same address.
    Ref<GameObject> engineRoot;
    std::vector<Ref<AnimatedComponent>> sampled;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void AnimSystem::Install(Engine& engine) {
    State& s = state();
    if (s.engineRoot && s.engineRoot.get() == engine.sceneRoot()) return;
    s.engineRoot = engine.sceneRoot();
    s.sampled.clear();
    TweenSystem::reset();
    engine.AddHook(Phase::Animation, [] { tick(); });
    engine.AddDueSource([] { return busy() ? 0.0 : Engine::kNothingDue; });
}

bool AnimSystem::busy() {
    if (Tween::runningCount() > 0) return true;
    for (auto& r : state().sampled)
        if (AnimatedComponent* c = r.get(); c && c->isActiveAndEnabled() && c->animating()) return true;
    return false;
}

bool AnimSystem::installed() {
    State& s = state();
    return Engine::Exists() && s.engineRoot && s.engineRoot.get() == Engine::Get().sceneRoot();
}

void AnimSystem::add(AnimatedComponent* c) {
    if (Engine::Exists()) Install(Engine::Get());
    auto& list = state().sampled;
    for (auto& r : list)
        if (r.get() == c) return;
    list.emplace_back(c);
}

void AnimSystem::remove(AnimatedComponent* c) {
    for (auto& r : state().sampled)
        if (r.get() == c) r.reset();
}

void AnimSystem::tick() {
    State& s = state();
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    TweenSystem::update(dt, udt);
    // Components enabled while this runs are sampled in the same pass.
    for (size_t i = 0; i < s.sampled.size(); ++i) {
        AnimatedComponent* c = s.sampled[i].get();
        if (c && c->isActiveAndEnabled()) c->advanceAnimation(c->useUnscaledTime ? udt : dt);
    }
    std::erase_if(s.sampled, [](const Ref<AnimatedComponent>& r) { return !r; });
}

void AnimatedComponent::startSampling() { AnimSystem::add(this); }
void AnimatedComponent::stopSampling() { AnimSystem::remove(this); }

}  // namespace engine
