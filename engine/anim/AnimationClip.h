#pragma once
// A named, timed set of tracks (object path relative to the animated object + property)
// and events. Clips are shared between players; players keep their own time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/anim/Property.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Sprite;

enum class WrapMode : uint8_t {
    Once,          // stops at the end, holding the last frame
    Loop,
    ClampForever,  // keeps playing on the last frame
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // message name delivered through HandleMessage
    MessageArg arg;
};

struct SpriteKey {
    float time = 0;
    std::shared_ptr<Sprite> sprite;
};

class AnimationClip {
public:
    struct Track {
        std::string path;  // "" is the animated object itself, else "Child/Grandchild"
        Property property;
        Curve curve;
    };
    struct SpriteTrack {
        std::string path;
        std::vector<SpriteKey> keys;  // held until the next key
    };

    // A length of 0 or less is taken from the last key or event.
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    float length() const;
    void setLength(float seconds);
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }

    // Replaces the curve of (path, property), or adds the track. An empty curve removes it.
    void setCurve(const std::string& path, Property property, Curve curve);
    const Curve* curve(const std::string& path, Property property) const;
    void setSpriteKeys(const std::string& path, std::vector<SpriteKey> keys);
    static std::shared_ptr<Sprite> spriteAt(const std::vector<SpriteKey>& keys, float time);

    // Events keep time order; events at the same time fire in the order they were added.
    // A time outside 0..length is moved to the nearest end (with a warning).
    void addEvent(float time, std::string function, MessageArg arg = {});
    void clearEvents();

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<SpriteTrack>& spriteTracks() const { return spriteTracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Holds one pose all along and fires no event: playing it changes nothing after the first frame.
    bool still() const;
    // Changes whenever tracks change, so players know to bind again.
    uint64_t version() const { return version_; }

private:
    std::string name_;
    float length_;
    WrapMode wrap_;
    std::vector<Track> tracks_;
    std::vector<SpriteTrack> spriteTracks_;
    std::vector<AnimationEvent> events_;
    uint64_t version_ = 0;
};

// Authoring in code, next to the scene that uses the clip:
//   ClipBuilder("PC_WinAnimation", 1.0f)
//       .scale("Panel", {{0, {0, 0}}, {0.5f, {1.1f, 1.1f}}, {1, {1, 1}}})
//       .alpha("Panel/Title", {{0, 0}, {1, 1}})
//       .event(0.98f, "OnWinEnd")
//       .build();
class ClipBuilder {
public:
    struct FloatKey { float time; float value; };
    struct Vec2Key { float time; Vec2 value; };
    struct Vec3Key { float time; Vec3 value; };
    struct ColorKey { float time; Color value; };
    struct BoolKey { float time; bool value; };

    ClipBuilder(std::string name, float length, WrapMode wrap = WrapMode::Once);

    ClipBuilder& wrap(WrapMode w);
    ClipBuilder& curve(const std::string& path, Property property, Curve curve);
    ClipBuilder& keys(const std::string& path, Property property, const std::vector<FloatKey>& keys,
                      Interp interp = Interp::Linear);

    ClipBuilder& localPosition(const std::string& path, const std::vector<Vec3Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& anchoredPosition(const std::string& path, const std::vector<Vec2Key>& keys,
                                  Interp i = Interp::Linear);
    ClipBuilder& scale(const std::string& path, const std::vector<Vec2Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& scale3(const std::string& path, const std::vector<Vec3Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& rotationZ(const std::string& path, const std::vector<FloatKey>& keys, Interp i = Interp::Linear);
    ClipBuilder& euler(const std::string& path, const std::vector<Vec3Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& sizeDelta(const std::string& path, const std::vector<Vec2Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& color(const std::string& path, const std::vector<ColorKey>& keys, Interp i = Interp::Linear);
    ClipBuilder& alpha(const std::string& path, const std::vector<FloatKey>& keys, Interp i = Interp::Linear);
    ClipBuilder& fill(const std::string& path, const std::vector<FloatKey>& keys, Interp i = Interp::Linear);
    ClipBuilder& spacing(const std::string& path, const std::vector<Vec2Key>& keys, Interp i = Interp::Linear);
    ClipBuilder& groupAlpha(const std::string& path, const std::vector<FloatKey>& keys, Interp i = Interp::Linear);
    ClipBuilder& active(const std::string& path, const std::vector<BoolKey>& keys);
    ClipBuilder& sprite(const std::string& path, std::vector<SpriteKey> keys);
    ClipBuilder& event(float time, std::string function, MessageArg arg = {});

    std::shared_ptr<AnimationClip> build();

private:
    template <class K, class Get>
    ClipBuilder& channels(const std::string& path, const std::vector<K>& keys, Interp interp,
                          std::initializer_list<Property> props, Get get);
    std::shared_ptr<AnimationClip> clip_;
};

}  // namespace engine
