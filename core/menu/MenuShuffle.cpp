/*
 * Rearranges an object's children in an order fixed by the seed and the child count.
 */
#include "core/menu/MenuShuffle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace mentis::menu {

std::vector<int> DrawDistinctIndices(engine::Random& random, int n) {
    std::vector<int> out;
    if (n <= 0) return out;
    out.reserve(n);
    std::vector<bool> taken(n, false);
    // Draws 2, 0, 2, 1 for n = 3 give 2, 0, 1.
    while (static_cast<int>(out.size()) < n) {
        const int i = random.Range(0, n);
        if (taken[i]) continue;
        taken[i] = true;
        out.push_back(i);
    }
    return out;
}

void ShuffleChildren(engine::GameObject& parent, engine::Random& random, int seed, KeepInPlace keep) {
    random.InitState(seed);
    const int n = parent.childCount();
    if (n == 0) return;
    engine::GameObject* kept = parent.child(keep == KeepInPlace::First ? 0 : n - 1);
    const std::vector<int> positions = DrawDistinctIndices(random, n);
    std::vector<engine::GameObject*> before;
    before.reserve(n);
    // The children are listed first because each move below changes what child(i) returns.
    for (int i = 0; i < n; ++i) before.push_back(parent.child(i));
    // Later moves can shift children already placed, so a drawn position is not necessarily the
    // final one.
    for (int i = 0; i < n; ++i) before[i]->SetSiblingIndex(positions[i]);
    // The loop moved this child too, so it goes back last.
    kept->SetSiblingIndex(keep == KeepInPlace::First ? 0 : n - 1);
}

}  // namespace mentis::menu
