#pragma once
// CPU seconds used by the whole process, the clock every bench figure is taken with.
#include <ctime>

namespace bench {

inline double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

}  // namespace bench
