#pragma once
namespace mentis::daily {
// The "DailyChallenge" scene: the hub object, today's Play or countdown, the month calendar, the
// home and help buttons, and the result screen shown after a run.
void BuildDailyChallengeScene();
}  // namespace mentis::daily
