#pragma once
// The menu's category cards and their game icons.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis {

// What one menu icon opens and how analytics names it.
struct JuegoCognitivo {
    std::string sNombre;  // the game's name; for a random-game icon the category's name ("Memoria", ...)
    std::shared_ptr<engine::Sprite> sSprite;
    std::string sEscena;  // the scene the icon opens
    std::string area;     // the category's name
};

// One category card: the progress of its games and the order of its icons.
class Area : public engine::Behaviour<Area> {
public:
    int numLevels = 30;
    engine::Ref<engine::Label> levelTxt;  // carries a SetText showing the step
    engine::Ref<engine::Label> scoreTxt;
    engine::Ref<engine::GameObject> titulos;
    engine::Ref<engine::GameObject> progressBarGO;
    engine::Ref<engine::Image> progressBarFA;
    std::vector<std::string> gamesPrefix;
    engine::Ref<engine::GameObject> gridJuegos;  // the random-game icon is the last child
    // The medal of the step reached, one picture per step (optional).
    engine::Ref<engine::Image> stepBadge;
    std::array<std::shared_ptr<engine::Sprite>, 4> stepSprites;

    void Initialize();
    static int GetMiniGameScore(int maxLevels, const std::string& prefix);
    void OcultarProgreso();
    void RandomOrder();

protected:
    void Start() override { Initialize(); }
};

// Draws a bar's fill as a 9-sliced picture that grows with the image's fill amount, so the
// rounded ends keep their shape at any length.
class SlicedBarFill : public engine::Behaviour<SlicedBarFill> {
protected:
    void LateUpdate() override;
};

// One game icon of a card.
class Ctrl_IconoJuegoCognitivo : public engine::Behaviour<Ctrl_IconoJuegoCognitivo> {
public:
    JuegoCognitivo juego;
    engine::Ref<engine::GameObject> area;  // the card, a child of the card container
    engine::Ref<engine::Image> imgIcono;
    bool randomGame = false;

    void ClickJuego();
    void MinijuegoAleatorio();

protected:
    void Start() override;
};

}  // namespace mentis
