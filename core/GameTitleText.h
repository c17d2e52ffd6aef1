#pragma once
// The app title label. It reads its own copy of the text table, so it works in scenes that run
// before the hub object exists (the splash), and sets its text once.
#include "engine/core/Component.h"

namespace mentis {

class GameTitleText : public engine::Behaviour<GameTitleText> {
protected:
    void Awake() override;
};

}  // namespace mentis
