/*
 * Publishes the first container as Instance and loads its text table.
 */
#include "core/GameTextsContainer.h"

namespace mentis {

void GameTextsContainer::Awake() {
    if (Instance) return;
    Instance = this;
    texts_ = texts::Texts::FromResource();
}

void GameTextsContainer::OnDestroy() {
    // An ignored duplicate must not clear the live pointer.
    if (Instance == this) Instance = nullptr;
}

}  // namespace mentis
