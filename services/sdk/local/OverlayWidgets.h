#pragma once
// Builders for the local network's own screens (ads, banner strip, consent form): rects by
// anchors, pictures, plain-text labels and buttons. The screens sit above the app and know
// nothing of its hub, so they cannot use its builders.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace sdk::local {

// Sorting orders: ad screens over everything of the app (its fade included), the consent form
// over an ad, the banner strip over the app's screens but under its windows' fade.
inline constexpr int kBannerSortingOrder = 31000;
inline constexpr int kAdScreenSortingOrder = 32500;
inline constexpr int kConsentSortingOrder = 32700;

// A persistent root with two canvases: a full-screen dim that takes every tap, and a portrait
// column above it for the content. Returns the root; `content` receives the column.
engine::GameObject* CreateOverlay(const std::string& name, int sortingOrder, engine::Color dim,
                                  engine::GameObject** content);

engine::GameObject* AnchoredRect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax);
engine::Image* AddPicture(engine::GameObject* object, const std::string& spritePath,
                          engine::Color color = engine::Color::white());
engine::Label* AddText(engine::GameObject* object, const std::string& text, int fontSize, engine::Color color,
                       bool bold = false);
// A picture button with a caption that calls `onClick`.
engine::Button* AddCaptionButton(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax, const std::string& spritePath, const std::string& caption,
                                 int fontSize, std::function<void()> onClick);

// How many of the network's windows (ad screens, consent form) are open; the app's back-key
// routing leaves the key to them while any is.
int OpenOverlays();
void CountOverlay(int delta);

}  // namespace sdk::local
