#pragma once
// Loading of the app's pictures and sounds by resource path ("Sprites/UI/fade",
// "Audio/button"). A picture's sidecar "<name>.png.json" gives its 9-slice border,
// pivot and pixels per unit.
#include <memory>
#include <string>

namespace engine {

struct Sprite;
class AudioClip;

std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath);
std::shared_ptr<AudioClip> LoadClip(const std::string& resourcePath);

}  // namespace engine
