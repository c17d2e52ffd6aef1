#pragma once
// The seeded order of the menu's cards and of the icons inside a card. Every shuffle reseeds the
// shared generator with the install's stored seed first, so one install sees one order on every
// visit and after every restart.
#include <vector>

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace mentis::menu {

// n distinct indices 0..n-1, drawn one at a time in [0, n) with repeats dropped.
std::vector<int> DrawDistinctIndices(engine::Random& random, int n);

enum class KeepInPlace { First, Last };

// Reseeds random with seed, then moves each child (taken in its order before the shuffle) to the
// drawn position, then puts back the child that must stay first or last.
void ShuffleChildren(engine::GameObject& parent, engine::Random& random, int seed, KeepInPlace keep);

}  // namespace mentis::menu
