#pragma once
// A running count of the changes that decide which components get frame calls, and in what
// order: objects switched on or off, added, removed, reparented or reordered, components added,
// destroyed, switched or started. The engine keeps its per-phase call lists while it stands.
#include <cstdint>

namespace engine {

class TreeChanges {
public:
    static void Mark() { ++count_; }
    static uint64_t Count() { return count_; }

private:
    static inline uint64_t count_ = 0;
};

}  // namespace engine
