#pragma once
// Lives on the hub object: the first time a save of the preference store fails in a run, it shows
// the notice that progress will not be kept (the log says why, once, from the store itself).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace mentis {

class SaveFailureNotice : public engine::Behaviour<SaveFailureNotice> {
public:
    engine::Ref<engine::GameObject> window;

protected:
    void LateUpdate() override;

private:
    bool shown_ = false;
};

}  // namespace mentis
