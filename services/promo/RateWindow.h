#pragma once
// On the hub's rate window: the back key closes it. Its buttons belong to the hub.
#include "engine/core/Component.h"

class RateWindow : public engine::Behaviour<RateWindow> {
public:
    void Close();

protected:
    void Update() override;
};
