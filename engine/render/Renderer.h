#pragma once
// Immediate-mode drawing over SDL_Renderer. Positions are logical canvas pixels, origin top-left,
// y down; the canvas is the output scaled so that a 1080x1920 reference screen is matched
// half on width and half on height.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/ScaledCopies.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace engine {

struct Sprite;
struct TextLayout;
class Texture;

// uv is normalized inside the sprite's region, (0,0) bottom-left, y up (as sprite corners are).
struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Origins for drawFilled, by method.
namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum Radial180 { R180Bottom = 0, R180Left = 1, R180Top = 2, R180Right = 3 };
enum Radial360 { R360Bottom = 0, R360Right = 1, R360Top = 2, R360Left = 3 };
}  // namespace FillOrigin

class Renderer {
public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    // Sprite pixels per canvas unit at which a sprite's pixels map 1:1 to canvas pixels.
    static constexpr float kReferencePixelsPerUnit = 100;

    // A window with an accelerated, vsynced renderer. Where that renderer would draw in software
    // anyway (none there, OpenGL rasterised on the CPU, or SDL_RENDER_DRIVER=software), frames are
    // drawn into the window's own surface as headless, and only their damage is pushed to screen.
    static bool InitWindow(const char* title, int windowW, int windowH, bool resizable);
    // No window: draws into an RGBA surface with the software renderer.
    static bool InitHeadless(int w, int h);
    static Renderer* Get();
    static void Shutdown();
    // Bumped whenever a renderer is created; textures made on an older one are stale.
    static uint64_t generation();

    bool headless() const { return window_ == nullptr; }
    bool software() const { return software_; }
    // Drawn into the window's surface (see InitWindow).
    bool onWindowSurface() const { return windowSurface_ != nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int refreshRate() const { return refreshRate_; }  // of the window's display; 0 when unknown

    Vec2 outputSize() const { return output_; }
    Vec2 logicalSize() const { return logical_; }
    float aspect() const { return output_.y > 0 ? output_.x / output_.y : 1.f; }
    float scaleFactor() const { return scale_; }  // output pixels per logical pixel
    // Called on window size changes; headless it recreates the target surface at w x h.
    void onResize(int w, int h);
    Vec2 screenToLogical(Vec2 screen) const { return screen / scale_; }
    Vec2 logicalToScreen(Vec2 logical) const { return logical * scale_; }
    // Mouse and touch events report window points, which differ from output pixels on high-DPI.
    Vec2 windowToLogical(Vec2 windowPoint) const;

    // Draws are recorded between beginFrame and endFrame and run on the target at endFrame (or
    // when pixels are read). A frame whose list matches the one on screen is neither drawn nor
    // presented; endFrame returns whether it presented.
    void beginFrame(Color clear);
    bool endFrame();
    // The next endFrame draws and presents even when nothing changed (window exposed, resized).
    void invalidate();

    // corners: bottom-left, top-left, top-right, bottom-right of the sprite. A null sprite
    // draws a solid quad in the tint.
    void drawQuad(const Sprite* sprite, const Vec2 corners[4], Color tint, bool greyscale = false);
    void drawRect(const Sprite* sprite, const Rect& r, Color tint, bool greyscale = false);
    // 9-slice by the sprite's border; borders shrink evenly when the quad is smaller than them.
    void drawSliced(const Sprite* sprite, const Vec2 corners[4], Color tint, float pixelsPerUnitMultiplier = 1,
                    bool greyscale = false);
    // origin: see FillOrigin. amount 0..1. clockwise applies to radial methods.
    void drawFilled(const Sprite* sprite, const Vec2 corners[4], Color tint, FillMethod method, int origin,
                    float amount, bool clockwise, bool greyscale = false);
    void drawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       bool greyscale = false);
    void drawTriangles(const Sprite* sprite, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, bool greyscale = false);

    // boxToLogical maps the layout's box coordinates (origin top-left, y down) to logical pixels.
    void drawText(const TextLayout& layout, const Affine2& boxToLogical, Color tint = Color::white());
    void drawText(const TextLayout& layout, Vec2 boxTopLeft, Color tint = Color::white());
    // A box placed with its point `pivotInBox` (box coords) at `pivotLogical`, uniformly scaled and
    // turned by zDegrees (counter-clockwise on screen, as in a y-up scene).
    static Affine2 boxTransform(Vec2 pivotLogical, Vec2 pivotInBox, float scale, float zDegrees);

    // Rectangular masks, nested: each push intersects with the current one.
    void pushClipRect(const Rect& logical);
    void popClipRect();
    bool clipped() const { return !clipStack_.empty(); }

    // Reads the current frame (before endFrame on a window). RGBA, rows top to bottom.
    std::vector<uint8_t> readPixels(int& w, int& h);
    bool screenshot(const std::string& pngPath);

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        bool skipped = false;      // the last endFrame found nothing changed
        double drawSeconds = 0;    // running the list on the target, last endFrame
        double presentSeconds = 0; // presenting, last endFrame
        double redrawnShare = 0;   // part of the output the last drawn frame redrew (1: all of it)
        // On the window's surface: the rectangles the last present pushed; empty when it pushed
        // the whole window.
        std::vector<PixelRect> presented;
    };
    const Stats& frameStats() const { return stats_; }
    // Frames ended since the renderer was made, and how many of them were skipped as unchanged.
    long framesEnded() const { return framesEnded_; }
    long framesSkipped() const { return framesSkipped_; }
    // Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

    // Ways to draw the same pixels for less, each one on its own switch (all on by default):
    // skip what lies under the last opaque full-screen draw, draw one-colour pictures as plain
    // fills, copy opaque pictures without blending, fill opaque plain rectangles on whole pixels
    // as rectangles rather than triangles, (on a software target) blend pictures drawn at one
    // size frame after frame from a copy scaled once, and redraw only the rectangles where the
    // frame differs from the one on screen, and hand consecutive draws of one texture to the
    // renderer as one batch.
    enum FastPath : unsigned {
        kOcclusion = 1,
        kSolidFill = 2,
        kOpaqueCopy = 4,
        kRectFill = 8,
        kScaledCopies = 16,
        kDamage = 32,
        kBatching = 64,
        kAllFastPaths = 127
    };
    void setFastPaths(unsigned mask) { fastPaths_ = mask; }
    unsigned fastPaths() const { return fastPaths_; }
    // Draws the last complete frame again (to compare the fast paths on one picture).
    void redrawShown();
    // Bytes held by scaled copies.
    size_t scaledCopyBytes() const { return scaledCopies_.bytes(); }

    // Called by a texture about to free its SDL texture: recorded draws that use it run first.
    void textureReleasing(SDL_Texture* texture);
    // Called by a texture about to get new pixels in `rect` (of its w x h): recorded draws that
    // sample them run first.
    void textureChanging(SDL_Texture* texture, const SDL_Rect& rect, int w, int h);

    ~Renderer();

private:
    Renderer() = default;
    bool createHeadlessTarget(int w, int h);
    // A software renderer on `surface` (ours to free when owned, else the window's); textures of
    // the renderer before it are stale from then on.
    bool useSurface(SDL_Surface* surface, bool owned);
    // The window's surface is replaced when the window's size changes.
    bool useWindowSurface();
    void updateSizes();
    // A frame redraws only what changed over the pixels of the last one, so those must still be
    // there: windows whose back buffer is not kept after a present draw into a texture of the
    // output's size instead, copied to the window at each present.
    void ensureTarget();
    bool probeKeptBackBuffer();
    void present();
    void applyClip();
    void submit(SDL_Texture* tex, uint64_t serial, int indexCount);
    void recordClip(bool on, int x, int y, int w, int h);
    void runRecorded();  // what is recorded and not yet on the target
    struct Command;
    struct DrawList;
    // Runs commands [from, to); with `within`, only inside that rectangle (output pixels), with
    // the draws that miss it skipped by their boxes.
    void run(const DrawList& list, size_t from, size_t to, const PixelRect* within = nullptr,
             const std::vector<PixelRect>* boxes = nullptr);
    // Where frame_ differs from shown_, in rectangles that redraw to exactly the pixels of a
    // whole redraw; false when the whole output should be drawn.
    bool findDamage(DamageRegion& out);
    // The first of a list's commands [0, to) that the occlusion path draws (0: all of them).
    size_t firstSeen(const DrawList& list, size_t to) const;
    // Draw boxes of a list's commands, clip included (empty for everything but geometry).
    void boxesOf(const DrawList& list, std::vector<PixelRect>& out) const;
    // Whether `hit` holds for the box of texture pixels (of a textureW x textureH texture) that
    // any triangle of the command samples.
    bool samples(const DrawList& list, const Command& c, int textureW, int textureH,
                 const std::function<bool(const PixelRect&)>& hit) const;
    // Whether clipping the command (drawn under `clip` when clipOn) changes none of the pixels
    // it draws inside the clip.
    bool clipsExactly(const DrawList& list, size_t index, bool clipOn, const SDL_Rect& clip) const;
    // The draws a command hands to the scaled copies (one per cell of a sliced picture); false
    // when it hands them none.
    bool forEachCopyDraw(const DrawList& list, size_t index, bool clipOn, const SDL_Rect& clip,
                         const std::function<void(const ScaledCopies::Draw&)>& use) const;
    // A partial redraw ages the copies too, keeping those of every draw still in the frame.
    void keepCopiesOf(const DrawList& list);
    // The one opaque colour a command fills with, when the one-colour path draws it as a fill.
    bool fillColour(const Command& c, const SDL_Vertex* v, SDL_Color& out) const;
    // Consecutive draws of one texture in one blend go to the renderer as one batch of
    // triangles, in their order; anything else drawn in between flushes the batch first.
    void drawGeometry(SDL_Texture* tex, bool unblended, const SDL_Vertex* v, int vertexCount, const int* indices,
                      int indexCount);
    void flushBatch();
    void runGeometry(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount);
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool unblended = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    Batch batch_;
    // A textured list of cells, each from its scaled copy where one is ready.
    void drawCells(const DrawList& list, const Command& c, ScaledCopies::Draw& copy);
    SDL_Texture* textureFor(const Sprite* sprite, bool greyscale);
    // Every textured submit takes its texture through here, so the draw carries that texture's
    // own opaque/one-colour facts (the fast paths read them).
    SDL_Texture* textureFor(Texture& tex, bool greyscale);
    // Converts sprite-space vertices into the scratch buffer (texture coords, output pixels).
    void pushVertex(const Sprite* sprite, Vec2 logicalPos, Color c, Vec2 uv);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software target: our own (headless) or windowSurface_
    SDL_Surface* windowSurface_ = nullptr;
    bool ownsSurface_ = false;
    bool copiesFit_ = false;  // the target's pixels are 32-bit (A)RGB, which scaled copies write
    std::vector<SDL_Rect> damageShown_;  // what the window surface's next present pushes; empty: all
    SDL_Texture* target_ = nullptr;   // window target, see ensureTarget
    bool backBufferKept_ = false;     // the window's back buffer holds the last frame
    int refreshRate_ = 0;
    bool software_ = false;
    bool vsync_ = false;
    uint64_t lastSerial_ = 0;  // content serial of the texture textureFor returned
    bool lastOpaque_ = false, lastUniform_ = false;  // and what its pixels allow
    uint32_t lastUniformColour_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    const Texture* lastSource_ = nullptr;
    bool lastGreyscale_ = false;
    ScaledCopies scaledCopies_;
    // Set for the next submit only: its texture pixels are all this colour (RGBA).
    bool nextUniform_ = false;
    bool nextCells_ = false;  // and it is a list of unrotated quads, six indices each
    bool nextOnWholePixels_ = false;  // its positions were put on whole output pixels
    uint32_t nextUniformColour_ = 0;
    unsigned fastPaths_ = kAllFastPaths;
    Vec2 output_, logical_;
    float scale_ = 1;
    std::vector<Rect> clipStack_;  // effective (already intersected) rects, logical
    bool clipEmpty_ = false;
    Stats stats_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Vertex> tmp_;
    std::vector<int> tmpIdx_;
    struct GlyphQuad {
        Texture* page;
        Vec2 p[4];  // top-left, top-right, bottom-right, bottom-left, logical
        float u0, v0, u1, v1;
        Color color;
    };
    std::vector<GlyphQuad> glyphQuads_;
    std::vector<SDL_Vertex> fillVerts_;

    // One recorded step of a frame. Textures are known by their SDL handle and the serial of
    // their uploaded content, so an edited or replaced texture never compares equal.
    struct Command {
        enum Kind : uint8_t { Clear, Clip, Geometry } kind = Geometry;
        bool clipOn = false;
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
        const Texture* source = nullptr;  // whose pixels the texture holds
        bool greyscale = false;
        int x = 0, y = 0, w = 0, h = 0;  // clip rectangle, output pixels
        uint32_t colour = 0;             // clear colour, RGBA
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        // What the fast paths may use: every vertex opaque and of one colour, the texture opaque
        // or of one colour (uniformColour, RGBA), the draw covering the whole output.
        bool opaqueColours = false, oneColour = false, opaqueTexture = false, uniformTexture = false;
        bool rect = false;  // an axis-aligned quad: the software renderer copies it as a rectangle
        bool unscaled = false;  // and one on whole pixels that copies its texture pixels 1:1
        bool coversOutput = false;
        bool cells = false;  // quads on whole pixels, six indices each from the top-left corner round
        uint32_t uniformColour = 0;
        bool operator==(const Command&) const = default;
    };
    struct DrawList {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;  // relative to the command's first vertex
        bool sameAs(const DrawList& o) const;
        void clear();
    };
    DrawList frame_, shown_;  // being recorded; last one drawn
    std::vector<PixelRect> frameBoxes_, shownBoxes_;  // scratch for findDamage
    size_t ran_ = 0;          // commands of frame_ already on the target
    bool shownValid_ = false; // shown_ is what the screen shows
    bool targetHoldsShown_ = false;  // and the target's pixels still hold it (read-back)
    bool forceDraw_ = true;
    long framesEnded_ = 0, framesSkipped_ = 0;
};

}  // namespace engine
