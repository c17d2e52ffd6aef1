/*
 * Keeps curves, sprite keys and events in separate lists, in the form players read them: one track
 * per path and property, sprite keys and events sorted by time. Edits to the tracks, events or
 * length raise version_, which tells players to bind again. ClipBuilder fills one clip through
 * chained calls, splitting vector and colour keys into a scalar curve per component, and hands out
 * that same clip at the end.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(length), wrap_(wrap) {}

// A positive set length wins even over later keys: length 1 with a key at 2 s gives 1. Otherwise
// the end is worked out afresh on each call, so it follows edits; a clip with no keys or events
// gives 0.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float end = 0;
    for (auto& t : tracks_) end = std::max(end, t.curve.endTime());
    for (auto& t : spriteTracks_)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (auto& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::setLength(float seconds) {
    length_ = seconds;
    ++version_;
}

// A replaced curve keeps its place in the list. The version goes up even when an empty curve finds
// no track to remove.
void AnimationClip::setCurve(const std::string& path, Property property, Curve curve) {
    ++version_;
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [&](const Track& t) { return t.path == path && t.property == property; });
    if (curve.empty()) {
        if (it != tracks_.end()) tracks_.erase(it);
        return;
    }
    if (it != tracks_.end())
        it->curve = std::move(curve);
    else
        tracks_.push_back({path, property, std::move(curve)});
}

// The pointer leads into tracks_, so do not keep it across setCurve, which may move or erase
// tracks.
const Curve* AnimationClip::curve(const std::string& path, Property property) const {
    for (auto& t : tracks_)
        if (t.path == path && t.property == property) return &t.curve;
    return nullptr;
}

void AnimationClip::setSpriteKeys(const std::string& path, std::vector<SpriteKey> keys) {
    ++version_;
    // A stable sort keeps keys of equal time in the order given; spriteAt then shows the last of
    // them.
    std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    auto it = std::find_if(spriteTracks_.begin(), spriteTracks_.end(), [&](const SpriteTrack& t) { return t.path == path; });
    if (keys.empty()) {
        if (it != spriteTracks_.end()) spriteTracks_.erase(it);
        return;
    }
    if (it != spriteTracks_.end())
        it->keys = std::move(keys);
    else
        spriteTracks_.push_back({path, std::move(keys)});
}

std::shared_ptr<Sprite> AnimationClip::spriteAt(const std::vector<SpriteKey>& keys, float time) {
    if (keys.empty()) return nullptr;
    // Finds the first key strictly after time, so the one before it is in force. With keys at 0,
    // 0.5 and 1, time 0.5 stops at the key at 1 and returns the sprite of 0.5. A time before the
    // first key gets the first sprite.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const SpriteKey& k) { return t < k.time; });
    return next == keys.begin() ? keys.front().sprite : (next - 1)->sprite;
}

void AnimationClip::addEvent(float time, std::string function, MessageArg arg) {
    // Only a set length has an upper bound: with length 1 an event at 1.5 moves to 1, while with
    // length 0 an event at 2 stays and stretches length() to at least 2. The check uses the length
    // at the time of the call.
    if (length_ > 0 && (time < 0 || time > length_)) {
        float moved = std::clamp(time, 0.f, length_);
        Log::warning("AnimationClip '" + name_ + "': event '" + function + "' at " + std::to_string(time) +
                     " s lies outside the clip; it fires at " + std::to_string(moved) + " s");
        time = moved;
    } else if (time < 0) {
        time = 0;
    }
    // Inserting after events of equal time is what keeps them in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(function), std::move(arg)});
    ++version_;
}

void AnimationClip::clearEvents() {
    events_.clear();
    ++version_;
}

// --- builder ---

ClipBuilder::ClipBuilder(std::string name, float length, WrapMode wrap)
    : clip_(std::make_shared<AnimationClip>(std::move(name), length, wrap)) {}

ClipBuilder& ClipBuilder::wrap(WrapMode w) {
    clip_->setWrapMode(w);
    return *this;
}

ClipBuilder& ClipBuilder::curve(const std::string& path, Property property, Curve curve) {
    clip_->setCurve(path, property, std::move(curve));
    return *this;
}

ClipBuilder& ClipBuilder::keys(const std::string& path, Property property, const std::vector<FloatKey>& keys,
                               Interp interp) {
    return channels(path, keys, interp, {property}, [](const FloatKey& k, int) { return k.value; });
}

// Builds one curve per property, passing the property's position in props to get as the channel.
// The order of props must therefore match the component order in comp, or values land on the wrong
// axis. An empty key list yields empty curves, which makes setCurve remove those tracks.
template <class K, class Get>
ClipBuilder& ClipBuilder::channels(const std::string& path, const std::vector<K>& keys, Interp interp,
                                   std::initializer_list<Property> props, Get get) {
    int channel = 0;
    for (Property p : props) {
        Curve c;
        for (const K& k : keys) c.add(Key{k.time, get(k, channel), interp});
        clip_->setCurve(path, p, std::move(c));
        ++channel;
    }
    return *this;
}

namespace {
// The last component also answers for any higher index, so props must not list more properties
// than the value has components.
float comp(Vec2 v, int i) { return i == 0 ? v.x : v.y; }
float comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float comp(Color c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
}  // namespace

ClipBuilder& ClipBuilder::localPosition(const std::string& path, const std::vector<Vec3Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::LocalPositionX, Property::LocalPositionY, Property::LocalPositionZ},
                    [](const Vec3Key& k, int c) { return comp(k.value, c); });
}

ClipBuilder& ClipBuilder::anchoredPosition(const std::string& path, const std::vector<Vec2Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::AnchoredPositionX, Property::AnchoredPositionY},
                    [](const Vec2Key& k, int c) { return comp(k.value, c); });
}

// Leaves any Z scale track as it is; scale3 sets all three axes.
ClipBuilder& ClipBuilder::scale(const std::string& path, const std::vector<Vec2Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::LocalScaleX, Property::LocalScaleY},
                    [](const Vec2Key& k, int c) { return comp(k.value, c); });
}

ClipBuilder& ClipBuilder::scale3(const std::string& path, const std::vector<Vec3Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::LocalScaleX, Property::LocalScaleY, Property::LocalScaleZ},
                    [](const Vec3Key& k, int c) { return comp(k.value, c); });
}

// Shares its track with the Z part of euler(), so the later of the two calls wins.
ClipBuilder& ClipBuilder::rotationZ(const std::string& path, const std::vector<FloatKey>& keys, Interp i) {
    return this->keys(path, Property::EulerZ, keys, i);
}

ClipBuilder& ClipBuilder::euler(const std::string& path, const std::vector<Vec3Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::EulerX, Property::EulerY, Property::EulerZ},
                    [](const Vec3Key& k, int c) { return comp(k.value, c); });
}

ClipBuilder& ClipBuilder::sizeDelta(const std::string& path, const std::vector<Vec2Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::SizeDeltaX, Property::SizeDeltaY},
                    [](const Vec2Key& k, int c) { return comp(k.value, c); });
}

ClipBuilder& ClipBuilder::color(const std::string& path, const std::vector<ColorKey>& keys, Interp i) {
    return channels(path, keys, i, {Property::ColorR, Property::ColorG, Property::ColorB, Property::ColorA},
                    [](const ColorKey& k, int c) { return comp(k.value, c); });
}

// Writes the same ColorA track as color(). Called after it, this replaces only the alpha curve and
// keeps red, green and blue; called before it, this curve is lost.
ClipBuilder& ClipBuilder::alpha(const std::string& path, const std::vector<FloatKey>& keys, Interp i) {
    return this->keys(path, Property::ColorA, keys, i);
}

ClipBuilder& ClipBuilder::fill(const std::string& path, const std::vector<FloatKey>& keys, Interp i) {
    return this->keys(path, Property::FillAmount, keys, i);
}

ClipBuilder& ClipBuilder::spacing(const std::string& path, const std::vector<Vec2Key>& keys, Interp i) {
    return channels(path, keys, i, {Property::SpacingX, Property::SpacingY},
                    [](const Vec2Key& k, int c) { return comp(k.value, c); });
}

ClipBuilder& ClipBuilder::groupAlpha(const std::string& path, const std::vector<FloatKey>& keys, Interp i) {
    return this->keys(path, Property::GroupAlpha, keys, i);
}

// Constant interpolation keeps the value at exactly 0 or 1, with nothing in between while moving
// from one key to the next.
ClipBuilder& ClipBuilder::active(const std::string& path, const std::vector<BoolKey>& keys) {
    return channels(path, keys, Interp::Constant, {Property::Active},
                    [](const BoolKey& k, int) { return k.value ? 1.f : 0.f; });
}

ClipBuilder& ClipBuilder::sprite(const std::string& path, std::vector<SpriteKey> keys) {
    clip_->setSpriteKeys(path, std::move(keys));
    return *this;
}

ClipBuilder& ClipBuilder::event(float time, std::string function, MessageArg arg) {
    clip_->addEvent(time, std::move(function), std::move(arg));
    return *this;
}

// Returns the builder's own clip, not a copy: further builder calls still change it, and a second
// build() gives the same object.
std::shared_ptr<AnimationClip> ClipBuilder::build() { return clip_; }

// Equal key values are not enough, since a non-zero tangent can bend the curve between them: two
// keys of value 1 with an outTangent of 2 are not still. Sprites are compared by pointer. A clip
// without tracks or events is still. Animator::animating relies on this to let a looping state go
// idle.
bool AnimationClip::still() const {
    if (!events_.empty()) return false;
    for (const Track& t : tracks_)
        for (const Key& k : t.curve.keys())
            if (k.value != t.curve.keys().front().value || k.inTangent != 0 || k.outTangent != 0) return false;
    for (const SpriteTrack& t : spriteTracks_)
        for (const SpriteKey& k : t.keys)
            if (k.sprite != t.keys.front().sprite) return false;
    return true;
}

}  // namespace engine
