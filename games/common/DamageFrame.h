#pragma once
// The red frame a hit flashes: it shows at full red at once, then its alpha falls each frame by
// `velFrameRojo` times the frame time (scaled: a frozen time scale holds it) until it is gone.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace mentis::games {

// The frame's alpha after `seconds` of fading from `alpha`; never below 0.
float FadedAlpha(float alpha, float velocity, float seconds);

class DamageFrame : public engine::Behaviour<DamageFrame> {
public:
    // Alpha lost per second (the games' `velFrameRojo`).
    float velFrameRojo = 2;
    // The frame's picture; empty: the image on this object.
    engine::Ref<engine::Image> image;
    // Whether the frame fades this frame (a game whose frame fades only while it plays); empty:
    // always.
    std::function<bool()> fadesWhile;

    // A hit: the frame at full red.
    void Flash();
    // No frame (a board set up anew).
    void Clear();
    float alpha() const;

protected:
    void Update() override;

private:
    engine::Image* Picture() const;
    void SetAlpha(float alpha);
};

}  // namespace mentis::games
