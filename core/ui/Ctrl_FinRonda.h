#pragma once
// Board-result banner of the games that play a level as several boards: after each board but the
// last it shows the picture and plays the sound of a solved or failed board, and fires the
// animator trigger whose animation shows and hides it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class Image;
struct Sprite;
}  // namespace engine

namespace mentis {

class Ctrl_FinRonda : public engine::Behaviour<Ctrl_FinRonda> {
public:
    static constexpr const char* kTrigger = "iniciar";

    engine::Ref<engine::Image> imgFondo;
    std::shared_ptr<engine::Sprite> spriteAcierto;
    std::shared_ptr<engine::Sprite> spriteFallo;
    std::shared_ptr<engine::AudioClip> audioAcierto;
    std::shared_ptr<engine::AudioClip> audioFallo;

    // Every call shows the banner again, whatever the previous board was.
    void IniciarAcierto(bool acierto);
};

}  // namespace mentis
