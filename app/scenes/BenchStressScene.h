#pragma once
namespace mentis {
// 200 animated UI elements and 500 live particles, for the bench's per-frame figures.
void BuildBenchStressScene();
}  // namespace mentis
