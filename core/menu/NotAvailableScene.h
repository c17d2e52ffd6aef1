#pragma once
// The screen that stands under a game's scene name until the game itself is built: the game's
// name, a message, a way back to the menu, and a way to count the game as 0 and go on when a
// daily run or the guided test is waiting for its score.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Engine;
}

namespace mentis {

namespace NotAvailable {
// Takes the score 0 for `scene` on behalf of a daily run or the guided test that is waiting for
// that game, and moves it on. Returns false when nothing is waiting (then the screen stays).
bool OnReportZero(const std::string& scene);
}  // namespace NotAvailable

class NotAvailableScene : public engine::Behaviour<NotAvailableScene> {
public:
    std::string sceneName;

    void ClickBack();
    void ClickReportZero();

protected:
    void Update() override;
};

void BuildNotAvailableScene(const std::string& sceneName);

// Registers the stand-in under every game scene name that has no scene of its own yet.
void RegisterNotAvailableScenes(engine::Engine& engine);

}  // namespace mentis
