#pragma once
// A running count of the changes that can move or resize laid-out rectangles: rect sizes,
// anchors and positions, objects switched on or off, added, removed or reordered, components
// added, removed or switched, texts and pictures that measure differently, layout settings.
// The layout pass runs only on frames where the count moved (or the screen changed size).
#include <cstdint>

namespace engine {

class LayoutChanges {
public:
    static void Mark() { ++count_; }
    static uint64_t Count() { return count_; }

private:
    static inline uint64_t count_ = 0;
};

}  // namespace engine
