#pragma once
// Scaled copies of pictures drawn at the same size frame after frame, for the software target:
// the picture is scaled once, exactly as the renderer's own scaler samples it, and later frames
// blend the copy 1:1, which costs a fraction of a scaled blend.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

struct SDL_Surface;

namespace engine {

class Texture;

class ScaledCopies {
public:
    // One axis-aligned textured quad in one colour, as recorded (output pixels, four vertices).
    struct Draw {
        const Texture* source = nullptr;
        bool greyscale = false;
        uint64_t serial = 0;
        const SDL_Vertex* vertices = nullptr;
        const int* indices = nullptr;  // six, relative to the vertices
        bool clipOn = false;
        SDL_Rect clip{};
        // Only pixels inside this rectangle are blended (a partial redraw); null for all.
        const SDL_Rect* cut = nullptr;
    };

    // Blends the draw onto the target from its copy when one is ready and returns true; otherwise
    // returns false and the caller draws it as usual. A draw seen in two frames running gets a copy.
    bool draw(const Draw& d, SDL_Surface* target);
    // Whether a partial redraw may cut the draw: it is blended from a ready copy (cut pixel by
    // pixel), or the scaler was found to copy it 1:1 (cut as it is blitted).
    bool cutsExactly(const Draw& d) const;
    // The draw is still in the frame though a partial redraw did not reach it: its copy stays.
    void keep(const Draw& d);
    ScaledCopies() = default;
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();
    // Called at the start of each full frame: copies not drawn in the last frame are dropped.
    void frameStarted();
    void clear();
    size_t bytes() const { return bytes_; }
    // Copies are not made past this many bytes in all.
    void setBudget(size_t bytes) { budget_ = bytes; }

private:
    struct Copy {
        Draw key;
        SDL_Vertex vertices[4];
        int indices[6];
        long firstSeen = 0;
        bool ready = false, failed = false;
        bool oneToOne = false;  // the scaler maps it 1:1 after rounding: no copy needed
        SDL_Rect rect{};               // where it lands on the target
        std::vector<uint32_t> pixels;  // ARGB as uploaded; 0 where the scaler covers nothing
        std::vector<uint32_t> prepared;  // in `tint`, alpha premultiplied
        SDL_Color tint{};
        // Every pixel of the rectangle covered with this one source pixel: nothing is stored.
        bool uniform = false;
        uint32_t uniformPixel = 0;
        long lastUsed = 0;
    };
    static bool sameKey(const Copy& c, const Draw& d);
    bool make(Copy& c, SDL_Surface* target);
    static void prepare(Copy& c, SDL_Color tint);
    static void blendUniform(const Copy& c, SDL_Color tint, const SDL_Rect& span, SDL_Surface* target);
    static void blend(Copy& c, SDL_Color tint, const SDL_Rect& span, SDL_Surface* target);

    // The scratch target the pixel-number pictures are drawn on, kept between copies, and one
    // pixel-number picture per source size.
    SDL_Texture* numbersFor(int scratchW, int scratchH, int sourceW, int sourceH);
    void freeScratch();
    struct Numbers {
        int w, h;
        SDL_Texture* texture;
    };
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* scratchRenderer_ = nullptr;
    std::vector<Numbers> numbers_;

    std::vector<Copy> copies_;
    long frame_ = 0;
    size_t bytes_ = 0, budget_ = 48u << 20;
};

}  // namespace engine
