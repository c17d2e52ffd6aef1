/*
 * Turns elapsed time into property writes and event calls for one clip on an object tree. Each
 * advance moves the time, gathers the events it passed, writes the pose through cached bindings,
 * and only then delivers the events, so handlers see the new pose. Starting or setting the time
 * marks the player fresh, which makes the next advance sample in place before time moves. Handlers
 * can re-enter the player, so the advance works on its own copies and compares a generation
 * counter that start and stop raise.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// A looping clip crossed more often than this in one frame skips the events of the
// extra passes (a tiny clip under a huge delta would otherwise flood handlers).
constexpr int kMaxPassesPerAdvance = 64;

// Binary search, so the events must be sorted by time. An event exactly at t is included: with
// events at 0, 0.5 and 1, a t of 0.5 gives index 1, and a t past the last gives the size.
size_t firstEventAtOrAfter(const std::vector<AnimationEvent>& events, float t) {
    return static_cast<size_t>(std::lower_bound(events.begin(), events.end(), t,
                                                [](const AnimationEvent& e, float v) { return e.time < v; }) -
                               events.begin());
}
}  // namespace

// A null clip leaves the player idle with time 0. The new generation tells an advance further up
// the call stack that its remaining events are stale.
void ClipPlayer::start(std::shared_ptr<AnimationClip> clip, WrapMode wrap, float startTime) {
    ++generation_;
    clip_ = std::move(clip);
    wrap_ = wrap;
    playing_ = clip_ != nullptr;
    fresh_ = true;
    float len = clip_ ? clip_->length() : 0;
    // The inner max keeps the upper bound from falling below 0, since clamp needs ordered bounds.
    time_ = std::clamp(startTime, 0.f, std::max(len, 0.f));
    elapsed_ = time_;
    nextEvent_ = clip_ ? firstEventAtOrAfter(clip_->events(), time_) : 0;
}

// The clip and time are kept, so applyPose can still write the held frame after a stop.
void ClipPlayer::stop() {
    ++generation_;
    playing_ = false;
    fresh_ = false;
}

// Neither the generation nor the playing flag changes, so a stopped player stays stopped and a
// seek made in a handler does not cancel the events still queued.
void ClipPlayer::setTime(float time) {
    if (!clip_) return;
    time_ = std::clamp(time, 0.f, std::max(clip_->length(), 0.f));
    elapsed_ = time_;
    nextEvent_ = firstEventAtOrAfter(clip_->events(), time_);
    fresh_ = true;
}

void ClipPlayer::advance(GameObject& root, float dt, const Component& owner, PoseRecorder* recorder) {
    if (!playing_ || !clip_) return;
    std::shared_ptr<AnimationClip> clip = clip_;  // a handler may drop it from the player
    const auto& events = clip->events();
    const float len = clip->length();
    // Events are copied rather than referenced because they are delivered after the pose writes,
    // when other code may have changed the clip.
    std::vector<AnimationEvent> due;
    auto takeUpTo = [&](float t) {
        while (nextEvent_ < events.size() && events[nextEvent_].time <= t) due.push_back(events[nextEvent_++]);
    };

    bool reachedEnd = false;
    // A fresh pass ignores dt, so the first frame shows the start time itself. Only events exactly
    // at that time are due, because the cursor already sits past earlier ones.
    if (fresh_) {
        fresh_ = false;
        takeUpTo(time_);
        if (len <= 0) reachedEnd = true;
    } else {
        // A negative dt counts as 0; playback does not run backwards.
        dt = std::max(dt, 0.f);
        elapsed_ += dt;
        float t = time_ + dt;
        // A looping clip of zero length takes the other branch, because subtracting 0 in the loop
        // below would never end.
        if (wrap_ == WrapMode::Loop && len > 0) {
            int passes = 0;
            // The comparison is strict, so landing exactly on the end shows the last frame and
            // wraps on the next advance. With length 1, time 0.75 and dt 0.5, t is 1.25: events up
            // to 1 are taken, the cursor returns to 0, and events up to 0.25 follow.
            while (t > len) {
                if (passes < kMaxPassesPerAdvance) takeUpTo(len);
                ++passes;
                t -= len;
                nextEvent_ = 0;
                // Folds all remaining passes at once when the cap is reached, so a huge delta
                // costs a bounded number of iterations.
                if (passes >= kMaxPassesPerAdvance && t > len) t = std::fmod(t, len);
            }
            takeUpTo(t);
        } else {
            if (t >= len) {
                t = std::max(len, 0.f);
                reachedEnd = true;
            }
            takeUpTo(t);
        }
        time_ = t;
    }

    // Taken before the pose is written, since a write can run other code that restarts or stops
    // the player.
    const uint64_t gen = generation_;
    Ref<Component> self(const_cast<Component*>(&owner));
    applyPose(root, recorder);
    for (const AnimationEvent& e : due) {
        // The owner is tested first: the player can be a member of it, as in Animator, and then
        // generation_ must not be read once the owner is gone.
        if (!self || generation_ != gen) return;
        dispatch(root, clip->name(), e);
    }
    if (!self || generation_ != gen) return;
    // Other wrap modes keep playing at the end and write the last frame again on later advances.
    if (reachedEnd && wrap_ == WrapMode::Once) playing_ = false;
}

// Returns the cached lookup while clip, clip version and root are unchanged. Otherwise it builds a
// new set, whose recorded flags start false, so a recorder may be asked about the same property
// again.
std::shared_ptr<ClipPlayer::Bindings> ClipPlayer::bind(GameObject& root, const AnimationClip& clip) {
    if (bindings_ && bindings_->clip == &clip && bindings_->version == clip.version() && bindings_->root == &root)
        return bindings_;
    auto b = std::make_shared<Bindings>();
    b->clip = &clip;
    b->version = clip.version();
    b->root = &root;
    auto missing = [&](const std::string& path, std::string_view what) {
        // The key holds the path but not the property, so several tracks on one missing object
        // give a single warning.
        warnOnce(clip.name() + "|" + path,
                 "Animation on '" + root.path() + "': clip '" + clip.name() + "' animates '" + path +
                     "', which does not exist (" + std::string(what) + " skipped; the rest of the clip plays)");
    };
    for (auto& t : clip.tracks()) {
        Binding bd;
        GameObject* o = root.Find(t.path);
        if (!o) {
            missing(t.path, propertyName(t.property));
        } else {
            Component* host = findPropertyHost(*o, t.property, bd.ok);
            if (!bd.ok)
                warnOnce(clip.name() + "|" + t.path + "|" + std::string(propertyHostName(t.property)),
                         "Animation on '" + root.path() + "': clip '" + clip.name() + "' animates '" +
                             std::string(propertyName(t.property)) + "' of '" + t.path + "', which has no " +
                             std::string(propertyHostName(t.property)) + " (track skipped)");
            bd.object = o;
            bd.host = host;
        }
        // Unresolved tracks are pushed too, because applyPose pairs bindings with tracks by index.
        b->tracks.push_back(std::move(bd));
    }
    for (auto& t : clip.spriteTracks()) {
        Binding bd;
        GameObject* o = root.Find(t.path);
        if (!o) {
            missing(t.path, "sprite");
        } else {
            Component* host = findSpriteHost(*o);
            bd.ok = host != nullptr;
            if (!bd.ok)
                warnOnce(clip.name() + "|" + t.path + "|sprite",
                         "Animation on '" + root.path() + "': clip '" + clip.name() + "' animates the sprite of '" +
                             t.path + "', which has no Image (track skipped)");
            bd.object = o;
            bd.host = host;
        }
        b->sprites.push_back(std::move(bd));
    }
    bindings_ = b;
    return b;
}

// Writes each bound track at the current time, skipping those whose object or component did not
// resolve or has since been destroyed.
void ClipPlayer::applyPose(GameObject& root, PoseRecorder* recorder) {
    if (!clip_) return;
    std::shared_ptr<AnimationClip> clip = clip_;
    std::shared_ptr<Bindings> b = bind(root, *clip);  // held: a write may trigger a rebind
    const auto& tracks = clip->tracks();
    for (size_t i = 0; i < b->tracks.size() && i < tracks.size(); ++i) {
        Binding& bd = b->tracks[i];
        GameObject* o = bd.object.get();
        if (!bd.ok || !o) continue;
        Component* host = bd.host.get();
        // Properties that live on the object itself have an empty host name and a null host, so a
        // null host only rules out the others.
        if (!propertyHostName(tracks[i].property).empty() && !host) continue;
        // Recording must come before the write below, or the recorder would read the animated
        // value instead of the original.
        if (recorder && !bd.recorded) {
            bd.recorded = true;
            recorder->record(*o, host, tracks[i].property);
        }
        writeProperty(*o, host, tracks[i].property, tracks[i].curve.Evaluate(time_));
    }
    const auto& sprites = clip->spriteTracks();
    for (size_t i = 0; i < b->sprites.size() && i < sprites.size(); ++i) {
        Binding& bd = b->sprites[i];
        GameObject* o = bd.object.get();
        Component* host = bd.host.get();
        if (!bd.ok || !o || !host) continue;
        if (recorder && !bd.recorded) {
            bd.recorded = true;
            recorder->recordSprite(*o, host);
        }
        writeSprite(host, AnimationClip::spriteAt(sprites[i].keys, time_));
    }
}

// Looks everything up afresh instead of going through bind, so the cached bindings of the playing
// clip survive. Tracks that don't resolve are passed over without a warning.
void ClipPlayer::recordBindings(GameObject& root, const std::shared_ptr<AnimationClip>& clip,
                                PoseRecorder& recorder) {
    if (!clip) return;
    for (auto& t : clip->tracks()) {
        GameObject* o = root.Find(t.path);
        if (!o) continue;
        bool ok = false;
        Component* host = findPropertyHost(*o, t.property, ok);
        if (ok) recorder.record(*o, host, t.property);
    }
    for (auto& t : clip->spriteTracks()) {
        GameObject* o = root.Find(t.path);
        if (!o) continue;
        if (Component* host = findSpriteHost(*o)) recorder.recordSprite(*o, host);
    }
}

// Sends the event to the components of the root only, not to its children. The list is copied into
// weak references first, because a handler may add or destroy components.
void ClipPlayer::dispatch(GameObject& root, const std::string& clipName, const AnimationEvent& e) {
    if (root.destroyed()) return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : root.components())
        if (!c->destroyed()) receivers.emplace_back(c.get());
    bool handled = false;
    // The call stands left of the || so that later components still get the message after one has
    // handled it.
    for (auto& r : receivers)
        if (Component* c = r.get()) handled = c->HandleMessage(e.function, e.arg) || handled;
    if (!handled)
        warnOnce("event|" + clipName + "|" + e.function,
                 "Animation on '" + root.path() + "': event '" + e.function + "' of clip '" + clipName +
                     "' has no receiver");
}

void ClipPlayer::warnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::warning(message);
}

}  // namespace engine
