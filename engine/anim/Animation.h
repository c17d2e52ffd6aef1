#pragma once
// Plays clips by name on its object (paths of the clips are relative to it), one at a time.
// With playAutomatically the default clip starts whenever the object is switched on.
// A clip started during a frame shows its first frame (and fires its events at 0) in that
// frame's animation phase; its time moves from the next frame on.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/ClipPlayer.h"

namespace engine {

class Animation : public Behaviour<Animation, AnimatedComponent> {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Adds (or replaces, by name) a clip. The first clip added becomes the default when
    // none is set.
    void AddClip(std::shared_ptr<AnimationClip> clip);
    AnimationClip* GetClip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }
    // The default clip (played by Play() and on switch-on). It is added if not yet held.
    void setClip(std::shared_ptr<AnimationClip> clip);
    const std::shared_ptr<AnimationClip>& clip() const { return defaultClip_; }

    // Stops the current clip (dropping its pending events) and plays `name` from its start.
    // Unknown names are logged and refused.
    bool Play(const std::string& name);
    bool Play();
    void Stop();
    // Back to the start of the current clip (its events fire again).
    void Rewind();
    // Writes the current clip's pose at its current time, now.
    void Sample();

    bool isPlaying() const { return player_.playing(); }
    bool animating() const override { return isPlaying(); }
    bool IsPlaying(const std::string& name) const;
    // The clip last played (it may have ended), or empty.
    std::string currentClipName() const;
    float time() const { return player_.time(); }
    void setTime(float seconds) { player_.setTime(seconds); }

    bool playAutomatically = true;
    float speed = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void advanceAnimation(float dt) override;

private:
    std::shared_ptr<AnimationClip> find(const std::string& name) const;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> defaultClip_;
    ClipPlayer player_;
    bool autoPlayPending_ = false;  // switched on before a default clip was set
};

}  // namespace engine
