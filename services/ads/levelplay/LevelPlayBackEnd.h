#pragma once
// Makes the LevelPlay back-end available to the ad manager over the given mediation SDK: from then
// on a run that picks LevelPlay (locale "RU", or a recorded hang with the remote setting asking for
// it) adds a LevelPlayAdsSystem over `sdk`. A null SDK registers nothing.
#include <memory>

#include "services/sdk/levelplay/MediationSdk.h"

namespace Corvane {

void RegisterLevelPlayBackEnd(std::shared_ptr<sdk::levelplay::MediationSdk> sdk);

}  // namespace Corvane
