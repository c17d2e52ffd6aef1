#pragma once
// A running count of one kind of change. Caches remember the count they were filled at and are
// stale once it moved; `Tag` only tells the kinds apart.
#include <cstdint>

namespace engine {

template <class Tag>
class ChangeCount {
public:
    static void Mark() { ++count_; }
    static uint64_t Count() { return count_; }

private:
    static inline uint64_t count_ = 0;
};

}  // namespace engine
