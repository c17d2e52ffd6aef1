#pragma once
// Rules shared by the two promotion pieces: which links may be opened, and never promoting this
// very app.
#include <string>

#include "services/sdk/PictureDownload.h"

namespace mentis::promo {

// An https address that Application::OpenURL would open.
bool IsOpenableLink(const std::string& link);
// The link names this app: its application identifier appears in it, letters compared without case.
bool PromotesThisApp(const std::string& link);
// Tells the ad layer the app is being left on purpose, then opens the link (an https address
// only). False when nothing was opened.
bool LeaveAppFor(const std::string& link);
// Caps of a promotion picture, from the "crossPromotion" section of the settings.
sdk::PictureLimits PictureLimits();

}  // namespace mentis::promo
