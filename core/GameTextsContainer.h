#pragma once
// Holds the text table the whole app reads. Added to the hub object when the hub is created.
#include "core/texts/Texts.h"
#include "engine/core/Component.h"

namespace mentis {

class GameTextsContainer : public engine::Behaviour<GameTextsContainer> {
public:
    // The live container; a later one is ignored.
    static inline GameTextsContainer* Instance = nullptr;

    texts::Texts texts_;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mentis
