#pragma once
// A running count of the changes that can move or resize laid-out rectangles: rect sizes,
// anchors and positions, objects switched on or off, added, removed or reordered, components
// added, removed or switched, texts and pictures that measure differently, layout settings.
// The layout pass runs only on frames where the count moved (or the screen changed size).
#include "engine/core/ChangeCount.h"

namespace engine {

using LayoutChanges = ChangeCount<struct LayoutChangesTag>;

}  // namespace engine
