#pragma once
// Per-format ad counters a back-end keeps: requests, fills and no-fills. Requests never fall below
// fills plus no-fills, and no count ever decreases.
#include <array>

namespace Corvane {

class Metrics {
public:
    enum class AdMetric { REQUEST = 0, FILL = 1, NOFILL = 2 };

    void AddMetric(AdMetric metric);
    // Raises REQUEST to FILL + NOFILL when it is below (a result counted before its request).
    void BalanceRequests();
    int GetValue(AdMetric metric) const { return m_values[static_cast<int>(metric)]; }

private:
    std::array<int, 3> m_values{0, 0, 0};
};

}  // namespace Corvane
