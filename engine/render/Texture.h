#pragma once
// RGBA image kept on the CPU (for alpha hit tests and greyscale copies) and uploaded lazily to
// whichever renderer is alive, so pictures can be decoded before a window exists. A picture that
// can be read again (from its file) gives up its CPU pixels once uploaded; the first time they are
// needed again (a hit test, an outline, an edit, a greyscale copy, a new renderer) it reads them
// again and keeps them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL_rect.h>

struct SDL_Texture;

namespace engine {

class Texture {
public:
    // rgba: width*height*4 bytes, rows top to bottom, straight (not premultiplied) alpha.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // A picture whose pixels are read (`read`, as for setReload) only when first needed: one
    // never drawn nor looked at never holds them.
    Texture(std::string name, int width, int height, std::function<std::vector<uint8_t>()> read);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const;
    // Alpha 0..255 at a pixel (x right, y down); 0 outside the image.
    uint8_t alphaAt(int x, int y) const;

    // Edit the CPU pixels in place, then call markDirty so the next draw re-uploads them
    // (only the given pixel rectangle when one is given).
    std::vector<uint8_t>& mutablePixels();
    void markDirty();
    void markDirty(int x, int y, int w, int h);

    // The texture on the current renderer (created or refreshed on demand); null without a renderer.
    SDL_Texture* sdlTexture(bool greyscale = false);
    // Changes whenever new pixels are uploaded; unique across textures, so two draws with the
    // same handle and serial show the same pixels.
    uint64_t serial(bool greyscale = false) const { return (greyscale ? grey_ : colour_).serial; }
    // Whether the pixels in [x0,x1)x[y0,y1) are the same under both serials: the uploads between
    // them (the last few are remembered) changed other parts only, as a glyph added to a page.
    bool sameIn(uint64_t older, uint64_t newer, int x0, int y0, int x1, int y1, bool greyscale = false) const;
    // Known after an upload of the whole picture (unknown reads false): every pixel opaque, or
    // every pixel one colour (then `uniformColour` holds it as uploaded, RGBA).
    bool opaque(bool greyscale = false) const { return (greyscale ? grey_ : colour_).opaque; }
    bool uniform(bool greyscale = false) const { return (greyscale ? grey_ : colour_).uniform; }
    uint32_t uniformColour(bool greyscale = false) const { return (greyscale ? grey_ : colour_).uniformColour; }
    // How to read the pixels again (w*h*4 bytes, as given to the constructor); with it the CPU
    // pixels are dropped after each upload while nothing has read them.
    void setReload(std::function<std::vector<uint8_t>()> reload) { reload_ = std::move(reload); }
    bool holdsPixels() const { return !rgba_.empty(); }
    // The pixels for a look while drawing.
    void readPixelsOnce(const std::function<void(const uint8_t* rgba)>& use) const;

    // One RGBA pixel as it is uploaded: ARGB, in luminance for the greyscale copy.
    static uint32_t ToArgb(const uint8_t* rgba, bool greyscale);
    // Whether a pixel rectangle of the picture (in colour) is all one colour, and which (RGBA).
    // Remembered per rectangle until the pixels change.
    bool uniformIn(int x, int y, int w, int h, uint32_t& rgba);

private:
    struct Gpu {
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        uint64_t serial = 0;
        bool opaque = false, uniform = false;
        uint32_t uniformColour = 0;
        // Pixel rectangle still to upload (x0 >= x1 means nothing).
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The rectangles marked since, each of them when partsExact (else only their bounds).
        std::vector<SDL_Rect> parts;
        bool partsExact = false;
        // The last uploads of part of the picture: serial before, serial after, what changed.
        struct Change {
            uint64_t from, to;
            std::vector<SDL_Rect> rects;
        };
        std::vector<Change> changes;
        bool dirty() const { return x0 < x1 && y0 < y1; }
    };
    void dirtyAll(Gpu& gpu) const { gpu.x0 = 0, gpu.y0 = 0, gpu.x1 = width_, gpu.y1 = height_, gpu.partsExact = false; }
    SDL_Texture* upload(Gpu& gpu, bool greyscale);
    void release(Gpu& gpu);

    // Reads the pixels again when they were dropped; `keep` makes them stay.
    void ensurePixels(bool keep) const;
    void dropUnreadPixels() const;

    std::string name_;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> rgba_;
    mutable std::function<std::vector<uint8_t>()> reload_;
    mutable bool pixelsRead_ = false;
    mutable bool notReadYet_ = false;
    Gpu colour_, grey_;
    struct UniformRect {
        int x, y, w, h;
        bool uniform;
        uint32_t rgba;
    };
    std::vector<UniformRect> uniformRects_;
};

}  // namespace engine
