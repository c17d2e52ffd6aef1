#pragma once
// The FindTheNew scene: the shared template with the picture board, the overlay between the
// memorise phase and the play grid, the card template and the tutorial demo.
#include "games/common/TemplateScene.h"

namespace mentis::games {

class FN_GameManager;

void BuildFindTheNewScene();
// Around a controller already added to its object: for a scene that brings its own controller
// (a test's, with its own level table).
TemplateSceneParts BuildFindTheNewScene(FN_GameManager& controller, const TemplateSceneOptions& options = {});

}  // namespace mentis::games
