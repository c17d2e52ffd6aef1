/*
 * Turns stored level scores into what a category card shows, and a click on a game icon into a
 * scene change. When a card starts, it sums its games' scores, lets ComputeCardProgress derive
 * step, fill and text, passes these to its widgets and then shuffles its icons. An icon reports
 * the choice to analytics and asks GameManager for the scene; a random-game icon draws the scene
 * from one of the manager's lists instead. Widget references may be empty and are tested before
 * use.
 */
#include "core/menu/MenuComponents.h"

#include "core/GameManager.h"
#include "core/SetText.h"
#include "core/menu/CardProgress.h"
#include "core/menu/MenuShuffle.h"
#include "core/progress/LevelRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/analytics/FirebaseManager.h"

namespace mentis {
using engine::GameObject;
namespace Log = engine::Log;

// --- Area ---

int Area::GetMiniGameScore(int maxLevels, const std::string& prefix) {
    return progress::GameScoreSum(engine::Prefs::Global(), prefix, maxLevels);
}

void Area::Initialize() {
    int sum = 0;
    for (const std::string& prefix : gamesPrefix) sum += GetMiniGameScore(numLevels, prefix);
    // The best possible sum: three games of 30 levels give 3 * 30 * 100 = 9000. A card without
    // prefixes passes 0 of 0 on.
    const int total = static_cast<int>(gamesPrefix.size()) * numLevels * progress::kMaxScore;
    const menu::CardProgress p = menu::ComputeCardProgress(sum, total);

    if (engine::Label* level = levelTxt.get()) {
        if (auto* coded = level->gameObject()->GetComponent<SetText>()) {
            coded->textCode = std::string(p.stepCode);
            coded->CheckAndChangeText();
        } else {
            Log::error("Menu: the step label of card '" + gameObject()->name() + "' has no coded text");
        }
    }
    if (engine::Image* badge = stepBadge.get()) {
        // The last character picks the picture, so "nivel_3" gives index 2. Any other ending is
        // stopped by the range test, and an empty slot leaves the badge as it was.
        const int step = p.stepCode.back() - '1';  // "nivel_1" .. "nivel_4"
        if (step >= 0 && step < static_cast<int>(stepSprites.size()) && stepSprites[step]) badge->setSprite(stepSprites[step]);
    }
    if (engine::Image* fill = progressBarFA.get()) fill->setFillAmount(p.fill);
    if (engine::Label* score = scoreTxt.get()) score->setText(p.scoreText);
    if (p.hideBar) OcultarProgreso();
    RandomOrder();
}

void Area::OcultarProgreso() {
    if (GameObject* bar = progressBarGO.get()) bar->SetActive(false);
}

void Area::RandomOrder() {
    const GameManager* gm = GameManager::Instance;
    GameObject* grid = gridJuegos.get();
    if (!gm || !gm->randomOrder || !grid) return;
    // The stored seed is the same for every card, so cards with equal numbers of icons are
    // rearranged in the same way.
    menu::ShuffleChildren(*grid, engine::Random::Global(), engine::Prefs::Global().GetInt(GameManager::PP_GAME_ORDER, 0),
                          menu::KeepInPlace::Last);
}

// Copies the image's fill amount into the right anchor, so code that sets the fill needs to touch
// only the Image. A fill of 0.4 puts the right anchor at 40% of the parent's width; the comparison
// skips the write while nothing has changed.
void SlicedBarFill::LateUpdate() {
    const engine::Image* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    engine::Transform& t = transform();
    if (t.anchorMax().x != image->fillAmount()) t.setAnchorMax({image->fillAmount(), t.anchorMax().y});
}

// --- Ctrl_IconoJuegoCognitivo ---

void Ctrl_IconoJuegoCognitivo::Start() {
    if (engine::Image* img = imgIcono.get()) img->setSprite(juego.sSprite);
}

void Ctrl_IconoJuegoCognitivo::ClickJuego() {
    if (randomGame) {
        MinijuegoAleatorio();
        return;
    }
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Log::error("Menu: no hub object; '" + juego.sEscena + "' not opened");
        return;
    }
    GameObject* card = area.get();
    // Without an explicit card, the object two levels above the icon is used; if there is none,
    // the card position is reported as 0.
    if (!card) card = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
    const int cardPosition = card ? card->siblingIndex() : 0;
    // Sibling indices are read at the click, so analytics gets the places after the shuffle, not
    // the order in which the icons were created.
    const int iconPosition = gameObject()->siblingIndex() + 1;
    if (FirebaseManager* fm = FirebaseManager::Instance())
        fm->FirebaseEventMultiParam("select_game", {{"game_category_name", juego.area},
                                                    {"game_category_position", std::to_string(cardPosition)},
                                                    {"game_name", juego.sNombre},
                                                    {"game_position", std::to_string(iconPosition)}});
    else
        Log::info("Menu: no analytics service; the choice of '" + juego.sNombre + "' is not reported");
    gm->CambiarEscena(juego.sEscena);
}

void Ctrl_IconoJuegoCognitivo::MinijuegoAleatorio() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Log::error("Menu: no hub object; no random game opened");
        return;
    }
    const std::vector<std::string>* list = nullptr;
    // These names must stay equal to the analyticsName values of the category table, or the random
    // icon finds no list and opens nothing.
    if (juego.sNombre == "Memoria") list = &gm->lNombreMemoria;
    else if (juego.sNombre == "Razonamiento") list = &gm->lNombresRazonamiento;
    else if (juego.sNombre == "Atencion") list = &gm->lNombresAtencion;
    else if (juego.sNombre == "Visuoespacial") list = &gm->lNombresVisuoespacial;
    else if (juego.sNombre == "Coordinacion") list = &gm->lNombresCoordinacion;
    if (!list || list->empty()) {
        Log::error("Menu: random-game icon '" + juego.sNombre + "' names no category with games; nothing opened");
        return;
    }
    // The upper bound is exclusive, so the draw is a valid index; the empty list was already
    // turned away above.
    const int i = engine::Random::Global().Range(0, static_cast<int>(list->size()));
    gm->CambiarEscena((*list)[i]);
}

}  // namespace mentis
