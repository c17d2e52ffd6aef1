#pragma once
// Pictures from recipes: layers of shapes (signed distance fields, so edges are anti-aliased exactly),
// gradients, patterns, emoji glyphs and text, with shadows and bevels.
#include "Image.h"
#include "Recipe.h"

#include <optional>
#include <string>
#include <vector>

namespace forge {

class GlyphSource;

struct SliceInfo {
    std::vector<double> border;  // l, b, r, t in pixels
    Vec2 pivot{0.5, 0.5};
    double ppu = 100;
};

struct PictureResult {
    Image image;
    std::optional<SliceInfo> slice;  // written as a sidecar "<name>.png.json" when present
};

// Reads and renders one picture entry (already expanded from its template). Throws RecipeError.
PictureResult renderPicture(const Node& entry, GlyphSource& glyphs);

// Checks the entry's "probe" points against the 8-bit result: "clear" points must have alpha 0,
// "opaque" points alpha 255. Throws RecipeError at the first point that does not hold.
void checkProbes(const Node& entry, const std::vector<unsigned char>& rgba, int w, int h);

}  // namespace forge
