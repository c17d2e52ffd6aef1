#pragma once
// CPU cost of engine work that games do at set-up rather than every frame.

namespace bench {

// Prints one row per kind of work: CPU time of one run (the best of a few, caches cold).
void PrintEngineWork();

}  // namespace bench
