/*
 * Tells the engine which builder belongs to each menu scene name.
 */
#include "core/menu/MenuScenes.h"

#include "core/legacy/LegacyMenuScene.h"
#include "core/menu/MainMenuScene.h"
#include "core/menu/NotAvailableScene.h"
#include "engine/core/Engine.h"

namespace mentis {

void RegisterMenuScenes(engine::Engine& engine) {
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("LegacyMenu", BuildLegacyMenuScene);
    // Comes last because it skips names that already have a scene.
    RegisterNotAvailableScenes(engine);
}

}  // namespace mentis
