#pragma once
// Sprites composed on the CPU from a window of a picture with alpha masks multiplied in (cut-out
// shapes such as jigsaw pieces; the renderer has no shaders). Each composition is made once and
// cached, so asking again with the same inputs costs a lookup.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;

// A mask stretched over the whole output; its alpha (0..1) multiplies the output's alpha.
// It is mirrored first (flipX, flipY), then turned counter-clockwise by quarterTurns.
struct AlphaMask {
    std::shared_ptr<Sprite> sprite;
    int quarterTurns = 0;
    bool flipX = false, flipY = false;
};

struct MaskedSpriteRequest {
    std::shared_ptr<Sprite> source;
    // Part of the source shown, in its normalized coordinates ((0,0) bottom-left, y up). It may
    // reach past 0..1: the picture is transparent there.
    Rect window{0, 0, 1, 1};
    std::vector<AlphaMask> masks;
    // Output pixels; 0 takes the window's size in source pixels (at least 1).
    int width = 0, height = 0;
};

// The composed sprite, pivot in the middle, its pixels per unit chosen so that its world size is
// the window's share of the source's world size. A missing source gives nullptr; a mask without
// a sprite is skipped. Colours are sampled bilinearly with alpha weighting (no dark fringes).
std::shared_ptr<Sprite> ComposeMaskedSprite(const MaskedSpriteRequest& request);

// The cache of compositions, least recently used dropped first past its budget. It notices
// pictures that were freed; after editing a picture's pixels in place, Clear it.
namespace MaskedSpriteCache {
void Clear();
size_t Count();
size_t Bytes();
void SetBudget(size_t bytes);  // default 64 MB
}  // namespace MaskedSpriteCache

}  // namespace engine
