/*
 * Resolves resource paths to sprites and audio clips. A sprite goes through the shared cache, and
 * its JSON sidecar is applied only on the load that first brings it in; clips are passed straight
 * to the audio class.
 */
#include "engine/runtime/Assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
void applySidecar(Sprite& s, const std::filesystem::path& png) {
    std::filesystem::path side = png;
    side += ".json";
    std::ifstream in(side);
    // A sidecar is optional, so its absence is not logged.
    if (!in) return;
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    auto j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("sprite settings " + side.string() + " are not valid JSON; the picture is used without them");
        return;
    }
    // A missing key or wrong count leaves the sprite's current values alone; inside a right-sized
    // array, an entry that is not a number keeps its old value.
    auto nums = [&](const char* key, float* out, size_t n) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array() || it->size() != n) {
            Log::error("sprite settings " + side.string() + ": \"" + key + "\" needs " + std::to_string(n) + " numbers");
            return;
        }
        for (size_t i = 0; i < n; ++i)
            if ((*it)[i].is_number()) out[i] = (*it)[i].get<float>();
    };
    nums("border", s.border, 4);
    // Seeded with the present pivot so that writing it back changes nothing when the key is
    // absent.
    float pivot[2] = {s.pivot.x, s.pivot.y};
    nums("pivot", pivot, 2);
    s.pivot = {pivot[0], pivot[1]};
    if (auto it = j.find("ppu"); it != j.end() && it->is_number() && it->get<float>() > 0) s.pixelsPerUnit = it->get<float>();
}
}  // namespace

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    auto file = Resources::SpriteFile(path);
    if (!file) return nullptr;
    // Must be asked before Load, after which the sprite would be found. Later loads thus skip the
    // sidecar and keep changes made to the shared sprite since.
    bool fresh = !SpriteCache::Find(file->string());
    auto s = SpriteCache::Load(*file);
    if (s && fresh) applySidecar(*s, *file);
    return s;
}

std::shared_ptr<AudioClip> LoadClip(const std::string& path) { return AudioClip::Load(path); }

}  // namespace engine
