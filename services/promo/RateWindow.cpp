#include "services/promo/RateWindow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

void RateWindow::Close() { gameObject()->SetActive(false); }

void RateWindow::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}
