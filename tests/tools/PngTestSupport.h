#pragma once
// Decodes a PNG into RGBA rows for the pipeline's tests.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

namespace forge_test {

struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// An empty picture (w == 0) when the file does not decode.
inline Rgba decodePng(const std::filesystem::path& file) {
    Rgba img;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return img;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return img;
    img.w = c->w;
    img.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        auto* row = static_cast<unsigned char*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
        img.px.insert(img.px.end(), row, row + c->w * 4);
    }
    SDL_FreeSurface(c);
    return img;
}

}  // namespace forge_test
