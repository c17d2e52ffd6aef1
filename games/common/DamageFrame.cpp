/*
 * Flashes a red image and fades it out over the following frames. Flash and Clear set the alpha;
 * Update lowers it and requests another frame while there is something to fade.
 */
#include "games/common/DamageFrame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace mentis::games {

// The floor makes the fade end at exactly 0, where Update stops requesting frames. At velocity 2,
// a full flash lasts half a second.
float FadedAlpha(float alpha, float velocity, float seconds) { return std::max(alpha - velocity * seconds, 0.f); }

engine::Image* DamageFrame::Picture() const {
    if (engine::Image* i = image.get()) return i;
    return gameObject()->GetComponent<engine::Image>();
}

float DamageFrame::alpha() const {
    const engine::Image* i = Picture();
    // Without an image this reads 0, so Update returns early.
    return i ? i->color().a : 0;
}

void DamageFrame::SetAlpha(float alpha) {
    if (engine::Image* i = Picture()) i->setColor(engine::Color(1, 0, 0, alpha));
}

void DamageFrame::Flash() { SetAlpha(1); }

void DamageFrame::Clear() { SetAlpha(0); }

void DamageFrame::Update() {
    const float a = alpha();
    if (a <= 0 || (fadesWhile && !fadesWhile())) return;
    SetAlpha(FadedAlpha(a, velFrameRojo, engine::Time::deltaTime()));
    // The fade is drawn frame by frame until it is gone.
    engine::Engine::Get().RequestFrame();
}

}  // namespace mentis::games
