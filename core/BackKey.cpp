#include "core/BackKey.h"

#include "core/GameManager.h"
#include "core/guided/CustomExperienceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/consent/GDPR.h"
#include "services/sdk/local/OverlayWidgets.h"

namespace mentis {
namespace {

BackKeyOwner g_lastFrameOwner = BackKeyOwner::Scene;

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The hub's notice that progress will not be kept; it closes on the back key like the rate window.
engine::GameObject* DataNotice() {
    const GameManager* gm = GameManager::Instance;
    return gm ? gm->gameObject()->FindChild("DataNotice") : nullptr;
}

BackKeyOwner OwnerOfOpenWindows() {
    const GameManager* gm = GameManager::Instance;
    if (sdk::local::OpenOverlays() > 0) return BackKeyOwner::AdScreen;
    if (Shown(DataNotice())) return BackKeyOwner::DataNotice;
    if (gm && Shown(gm->RateWindow.get())) return BackKeyOwner::RateWindow;
    // Asked every frame: the live lists answer without walking the scene.
    for (GDPR* notice : GDPR::Instances())
        if (GDPR::Present(notice) && Shown(notice->GDPRWindow.get())) return BackKeyOwner::Notice;
    if (CustomExperience::CustomExperienceManager::AnyPresent()) return BackKeyOwner::GuidedTest;
    return BackKeyOwner::Scene;
}

}  // namespace

BackKeyOwner BackKeyOwnerNow() {
    const BackKeyOwner now = OwnerOfOpenWindows();
    return now != BackKeyOwner::Scene ? now : g_lastFrameOwner;
}

bool SceneBackKeyDown() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) && BackKeyOwnerNow() == BackKeyOwner::Scene;
}

void BackKeyRouter::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || BackKeyOwnerNow() == BackKeyOwner::AdScreen) return;
    // The rate window closes itself on the key; above it, only the data notice needs closing here.
    if (engine::GameObject* notice = DataNotice(); Shown(notice)) notice->SetActive(false);
}

void BackKeyRouter::LateUpdate() { g_lastFrameOwner = OwnerOfOpenWindows(); }

void BackKeyRouter::OnDestroy() { g_lastFrameOwner = BackKeyOwner::Scene; }

}  // namespace mentis
