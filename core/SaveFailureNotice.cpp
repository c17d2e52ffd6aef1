/*
 * Polls the store's failure flag late in each frame and opens the window once.
 */
#include "core/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

namespace mentis {

void SaveFailureNotice::LateUpdate() {
    if (shown_ || !engine::Prefs::Global().lastSaveFailed()) return;
    // Set even if the window is gone, so later failures are ignored.
    shown_ = true;
    if (engine::GameObject* w = window.get()) w->SetActive(true);
}

}  // namespace mentis
