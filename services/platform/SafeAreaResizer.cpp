/*
 * Turns the screen's safe area into panel anchors. Refresh() runs on waking and at each update,
 * and compares the area with LastSafeArea so that the anchors are set only after a change.
 */
#include "services/platform/SafeAreaResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Corvane {

void SafeAreaResizer::Awake() {
    if (!transform().isRect()) {
        engine::Log::error("SafeAreaResizer on \"" + gameObject()->name() +
                           "\": the object has no rectangle to fit; the object is removed");
        engine::GameObject::Destroy(gameObject());
        return;
    }
    // Set only once the rectangle is confirmed, so Refresh() does nothing on an object being
    // removed.
    hasPanel_ = true;
    Refresh();
}

void SafeAreaResizer::Refresh() {
    if (!hasPanel_) return;
    const engine::Rect safe = engine::Application::screen().safeArea;
    if (safe.x != LastSafeArea.x || safe.y != LastSafeArea.y || safe.w != LastSafeArea.w || safe.h != LastSafeArea.h)
        ApplySafeArea(safe);
}

void SafeAreaResizer::ApplySafeArea(engine::Rect r) {
    LastSafeArea = r;
    const engine::ScreenInfo& s = engine::Application::screen();
    if (s.width <= 0 || s.height <= 0) return;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // Anchors are fractions of the screen: at height 2400, a safe area with y 120 and height 2160
    // gives 0.05 to 0.95.
    transform().setAnchors({r.x / w, r.y / h}, {(r.x + r.w) / w, (r.y + r.h) / h});
}

}  // namespace Corvane
