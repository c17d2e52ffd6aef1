/*
 * Counts results, holding each counter at INT_MAX, and lifts requests to match: a FILL with no
 * REQUEST before it gives 1 and 1.
 */
#include "services/ads/Metrics.h"

#include <climits>

namespace Corvane {

void Metrics::AddMetric(AdMetric metric) {
    int& v = m_values[static_cast<int>(metric)];
    if (v < INT_MAX) ++v;
    BalanceRequests();
}

void Metrics::BalanceRequests() {
    // Added as long long because two large int counts could overflow.
    const long long results = static_cast<long long>(GetValue(AdMetric::FILL)) + GetValue(AdMetric::NOFILL);
    int& requests = m_values[static_cast<int>(AdMetric::REQUEST)];
    if (requests < results) requests = results > INT_MAX ? INT_MAX : static_cast<int>(results);
}

}  // namespace Corvane
