#include "core/ui/Ctrl_FinRonda.h"

#include "core/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace mentis {

void Ctrl_FinRonda::IniciarAcierto(bool acierto) {
    if (engine::Image* fondo = imgFondo.get()) fondo->setSprite(acierto ? spriteAcierto : spriteFallo);
    // The manager applies the sound switch; without one (a scene opened on its own) the banner is silent.
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(acierto ? audioAcierto : audioFallo, 1);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>())
        animator->SetTrigger(kTrigger);
    else
        engine::Log::warning("Ctrl_FinRonda on '" + gameObject()->path() + "' has no animator to show it");
}

}  // namespace mentis
