#pragma once
// Revenue records the ad networks report for a shown ad.
#include <optional>
#include <string>

namespace Corvane {

// AdMob's paid event: the amount in micro-units of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

// LevelPlay's impression record.
struct ImpressionData {
    std::optional<double> revenue;
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
};

}  // namespace Corvane
