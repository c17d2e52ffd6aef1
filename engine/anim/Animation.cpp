/*
 * Holds clips with distinct names and plays one at a time through a single ClipPlayer. Play
 * resolves a name to a clip and hands it to the player, which advanceAnimation then moves on in
 * each animation phase. Switching on joins that phase and starts the default clip, or leaves a
 * pending flag for the next phase to settle; switching off leaves the phase and stops the player.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Behaviour(other),
      playAutomatically(other.playAutomatically),
      speed(other.speed),
      clips_(other.clips_),
      defaultClip_(other.defaultClip_) {
    useUnscaledTime = other.useUnscaledTime;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) {
        Log::warning("Animation: AddClip with no clip ignored");
        return;
    }
    for (auto& c : clips_)
        if (c->name() == clip->name()) {
            // Has to come before c is overwritten: the default is matched by pointer, and clip()
            // would otherwise go on returning the replaced clip.
            if (defaultClip_ == c) defaultClip_ = clip;
            c = std::move(clip);
            return;
        }
    if (!defaultClip_) defaultClip_ = clip;
    clips_.push_back(std::move(clip));
}

void Animation::setClip(std::shared_ptr<AnimationClip> clip) {
    if (clip) AddClip(clip);
    defaultClip_ = std::move(clip);
}

std::shared_ptr<AnimationClip> Animation::find(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

AnimationClip* Animation::GetClip(const std::string& name) const { return find(name).get(); }

bool Animation::Play(const std::string& name) {
    auto c = find(name);
    if (!c) {
        Log::warning("Animation on '" + (gameObject() ? gameObject()->path() : std::string("?")) +
                     "': no clip named '" + name + "'");
        return false;
    }
    autoPlayPending_ = false;
    // Read before the move: call arguments have no fixed order, so c might already be empty by the
    // time wrapMode() was asked for.
    const WrapMode wrap = c->wrapMode();
    player_.start(std::move(c), wrap);
    return true;
}

bool Animation::Play() {
    if (!defaultClip_) {
        Log::warning("Animation on '" + (gameObject() ? gameObject()->path() : std::string("?")) +
                     "': Play() with no default clip");
        return false;
    }
    return Play(defaultClip_->name());
}

void Animation::Stop() {
    autoPlayPending_ = false;
    player_.stop();
}

void Animation::Rewind() {
    if (player_.clip()) player_.setTime(0);
}

void Animation::Sample() {
    if (gameObject()) player_.applyPose(*gameObject());
}

bool Animation::IsPlaying(const std::string& name) const {
    return player_.playing() && player_.clip() && player_.clip()->name() == name;
}

std::string Animation::currentClipName() const { return player_.clip() ? player_.clip()->name() : std::string(); }

void Animation::OnEnable() {
    startSampling();
    if (!playAutomatically) return;
    if (defaultClip_)
        Play();
    else
        autoPlayPending_ = true;
}

void Animation::OnDisable() {
    stopSampling();
    autoPlayPending_ = false;
    player_.stop();
}

void Animation::advanceAnimation(float dt) {
    // The pending start gets one chance: with no default clip set by this phase it is dropped, and
    // a later setClip starts nothing.
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (defaultClip_ && playAutomatically && !player_.playing()) Play();
    }
    // A negative speed counts as 0, so the clip holds still instead of running backwards.
    if (GameObject* o = gameObject()) player_.advance(*o, dt * std::max(speed, 0.f), *this);
}

}  // namespace engine
