#pragma once
// Changes that decide which components get frame calls, and in what order: objects switched on
// or off, added, removed, reparented or reordered, components added, destroyed, switched or
// started. The engine keeps its per-phase call lists while the count stands.
#include "engine/core/ChangeCount.h"

namespace engine {

using TreeChanges = ChangeCount<struct TreeChangesTag>;

}  // namespace engine
