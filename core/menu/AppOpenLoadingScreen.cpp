#include "core/menu/AppOpenLoadingScreen.h"

#include <memory>

#include "core/GameManager.h"
#include "core/UiBuild.h"
#include "core/menu/MenuArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/ads/AlwaysRotate.h"
#include "services/ads/AppOpenAdLoading.h"

namespace mentis {
using engine::Color;
using engine::GameObject;

namespace {
constexpr const char* kRatePromptCall = "OpenRateWindow";
constexpr float kRatePromptDelay = 0.8f;  // as the hub schedules it at start
}  // namespace

Corvane::AppOpenAdLoading* BuildAppOpenLoadingScreen() {
    GameObject* root = GameObject::Create("AppOpenLoading");
    GameObject* screen = ui::Rect("LoadingScreen", root, {0, 0}, {1, 1});
    auto* canvas = screen->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kAppOpenLoadingSortingOrder);
    // Full-screen and raycast-blocking: nothing under it takes a tap while the start is held.
    ui::AddImage(ui::Rect("Background", screen, {0, 0}, {1, 1}), "Sprites/Splash/background");
    ui::AddImage(ui::Rect("Logo", screen, {0.15f, 0.42f}, {0.85f, 0.72f}), "Sprites/Splash/logo")
        ->setPreserveAspect(true);
    GameObject* spinner = ui::Rect("Spinner", screen, {0.42f, 0.27f}, {0.58f, 0.36f});
    auto* spinnerImage = ui::AddImage(spinner, "Sprites/UI/spinner");
    spinnerImage->setPreserveAspect(true);
    spinnerImage->setRaycastTarget(false);
    spinner->AddComponent<Corvane::AlwaysRotate>()->rotation_ = -240.f;
    menu::FittedLabel(ui::Rect("Text", screen, {0.1f, 0.19f}, {0.9f, 0.25f}), "loading", 48, 28, Color::white(), true);

    auto* loading = root->AddComponent<Corvane::AppOpenAdLoading>();
    loading->loadingScreen = screen;
    // The hub's rate prompt, due shortly after the start, waits for the release and comes as long
    // after it instead of opening unseen under the screen.
    auto heldPrompt = std::make_shared<bool>(false);
    loading->m_StopApp.push_back([heldPrompt] {
        GameManager* gm = GameManager::Instance;
        if (!gm || !gm->IsInvoking(kRatePromptCall)) return;
        gm->CancelInvoke(kRatePromptCall);
        *heldPrompt = true;
    });
    loading->m_InitApp.push_back([heldPrompt] {
        if (*heldPrompt && GameManager::Instance) GameManager::Instance->Invoke(kRatePromptCall, kRatePromptDelay);
        *heldPrompt = false;
    });
    return loading;
}

}  // namespace mentis
