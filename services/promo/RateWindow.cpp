#include "services/promo/RateWindow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/sdk/local/OverlayWidgets.h"

void RateWindow::Close() { gameObject()->SetActive(false); }

void RateWindow::Update() {
    // An ad screen or consent form of the local network above it takes the key.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && sdk::local::OpenOverlays() == 0) Close();
}
