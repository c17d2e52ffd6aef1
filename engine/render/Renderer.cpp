/*
 * Records a frame's clears, clips and meshes as commands, then draws as little of them as it can
 * when the frame ends. Drawing calls end in drawTriangles and submit, which append to frame_ with
 * flags that run() later reads to pick fills, scaled copies or batched triangles. endFrame
 * compares frame_ with shown_, skips, redraws damaged rectangles or runs the whole list, then
 * swaps the two. ran_ marks how much of frame_ is already drawn, as texture changes and read-backs
 * can force drawing early. An Init call comes first, and beginFrame opens each frame, because its
 * leading Clear makes the frame comparable.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
// Torn down only by Shutdown. A process ended through exit() (as a lost display connection ends
// it) must not tear a window's renderer down on the way out: that waits on the dead display for
// ever, at full speed; the system frees it anyway.
struct Instance {
    std::unique_ptr<Renderer> renderer;
    // release() leaves the member null before its own destructor runs, so static destruction never
    // reaches ~Renderer.
    ~Instance() { (void)renderer.release(); }
    Renderer* get() const { return renderer.get(); }
    void reset(Renderer* r = nullptr) { renderer.reset(r); }
    Renderer* operator->() const { return renderer.get(); }
    Renderer& operator*() const { return *renderer; }
    explicit operator bool() const { return bool(renderer); }
};
Instance g_instance;
// Goes up each time a new SDL_Renderer takes over, on a resize of a surface target too. SDL
// textures die with the renderer that made them, so a holder can compare this number to learn that
// its textures are stale.
uint64_t g_generation = 0;

SDL_Color toSdl(Color c) { return {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), Color::to8(c.a)}; }

// The rectangle spanned by an axis-aligned quad's four vertices, when every corner sits on a
// whole output pixel.
bool wholePixelRect(const SDL_Vertex* v, SDL_Rect& out) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        // A corner at 10.5 rejects the quad: the int() below would cut it to 10, and the fill
        // could cover other pixels than the triangles do.
        if (p.x != std::floor(p.x) || p.y != std::floor(p.y)) return false;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The far edge is exclusive: corners at x 10 and 30 give a width of 20. A quad without width
    // or height is refused, and the caller draws it as geometry.
    out = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return out.w > 0 && out.h > 0;
}

// Interpolates along the bottom and top edges by s, then between the two points by t, so it also
// follows a rotated or skewed quad: (0, 0) gives q[0], (1, 1) gives q[2].
Vec2 bilinear(const Vec2 q[4], float s, float t) {
    // q: bottom-left, top-left, top-right, bottom-right; s right, t up.
    Vec2 bottom = Vec2::lerp(q[0], q[3], s), top = Vec2::lerp(q[1], q[2], s);
    return Vec2::lerp(bottom, top, t);
}
}  // namespace

Renderer* Renderer::Get() { return g_instance.get(); }
uint64_t Renderer::generation() { return g_generation; }

// Order matters: the texture belongs to the SDL renderer, and the renderer draws on the surface or
// window, so each goes before what it depends on. A window's surface is SDL's own and has
// ownsSurface_ false, so it is left to SDL_DestroyWindow.
Renderer::~Renderer() {
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void Renderer::Shutdown() { g_instance.reset(); }

namespace {
// What OpenGL names its rasteriser, when SDL's renderer draws with it.
std::string glRendererName(SDL_Renderer* ren) {
    SDL_RendererInfo info;
    // Six characters are compared, so "opengl", "opengles" and "opengles2" all pass. Other drivers
    // give an empty name, which rasterisesInSoftware never matches.
    if (SDL_GetRendererInfo(ren, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so the program need not link against OpenGL. The call needs a current
    // context, which is why InitWindow asks straight after creating the renderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A rasteriser that runs on the CPU: its shaders, threads and whole-window presents cost more
// than our own software drawing of only what changed.
bool rasterisesInSoftware(const std::string& glRenderer) {
    std::string n = glRenderer;
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // may hold. The names searched for below are lower case.
    for (char& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* cpu : {"llvmpipe", "softpipe", "software", "swiftshader", "swrast"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}
}  // namespace

// Tries an accelerated renderer with vsync, then software drawing into the window's surface, then
// whatever renderer SDL can still give. The previous instance goes first, so after a false return
// Get() gives null.
bool Renderer::InitWindow(const char* title, int windowW, int windowH, bool resizable) {
    Shutdown();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("Renderer: cannot start video: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* win =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH, flags);
    if (!win) {
        Log::error(std::string("Renderer: cannot open window: ") + SDL_GetError());
        return false;
    }
    // A driver named explicitly is kept, unless it is the software one.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // SDL_GetHint also reads the environment variable of the same name. "Software" in any case
    // counts as software, "opengl" as another driver, and an unset or empty value as neither,
    // which leaves the choice to the checks below.
    const bool askedSoftware = asked && SDL_strcasecmp(asked, "software") == 0;
    const bool askedOther = asked && *asked && !askedSoftware;
    std::string why;
    SDL_Renderer* ren = nullptr;
    if (askedSoftware) {
        why = "SDL_RENDER_DRIVER asks for software";
    } else {
        ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = ren ? glRendererName(ren) : "";
        if (!ren) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        } else if (!askedOther && rasterisesInSoftware(gl)) {
            why = "OpenGL draws on the CPU (" + gl + ")";
            // Destroyed before the window surface is requested, because SDL does not allow a
            // renderer and a window surface on one window together.
            SDL_DestroyRenderer(ren);
            ren = nullptr;
        } else {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(ren, &info);
            Log::info(std::string("Renderer: drawing with SDL's ") + info.name + " renderer" +
                      (gl.empty() ? "" : " (" + gl + ")") + (askedOther ? ", as SDL_RENDER_DRIVER asks" : ""));
        }
    }
    g_instance.reset(new Renderer());
    Renderer& r = *g_instance;
    r.window_ = win;
    if (!ren) {
        // On success useSurface has already set the renderer, sizes, flags and generation, so the
        // setup further down is skipped.
        if (r.useWindowSurface()) {
            Log::info("Renderer: drawing in software into the window's surface, only what changed pushed to "
                      "screen: " + why);
            return true;
        }
        Log::warning(std::string("Renderer: no window surface (") + SDL_GetError() + "), trying the renderer again");
        // Without the accelerated flag SDL may choose any driver, its software one included. The
        // second attempt gives up vsync too.
        ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!ren) ren = SDL_CreateRenderer(win, -1, 0);
    }
    if (!ren) {
        Log::error(std::string("Renderer: cannot create renderer: ") + SDL_GetError());
        // The destructor destroys window_, so it is cleared first; otherwise the window would be
        // destroyed twice, here and by the call below.
        r.window_ = nullptr;
        g_instance.reset();
        SDL_DestroyWindow(win);
        return false;
    }
    r.renderer_ = ren;
    ++g_generation;
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(ren, &info) == 0;
    // The flags are read only when the query succeeded, since info is uninitialised otherwise.
    r.software_ = known && (info.flags & SDL_RENDERER_SOFTWARE);
    r.vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode;
    // SDL reports 0 when it does not know the rate; refreshRate_ then keeps its initial value.
    if (SDL_GetWindowDisplayMode(win, &mode) == 0 && mode.refresh_rate > 0) r.refreshRate_ = mode.refresh_rate;
    // Must run before updateSizes, whose ensureTarget creates a target texture only when the back
    // buffer is not kept. The probe also leaves the draw blend mode at NONE, which the next line
    // puts back to the BLEND that run() expects.
    r.backBufferKept_ = r.probeKeptBackBuffer();
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    r.updateSizes();
    return true;
}

// Used at start-up and again after each resize, since SDL then hands out another surface. When it
// fails renderer_ is null, and drawTriangles records nothing until a later call succeeds.
bool Renderer::useWindowSurface() {
    // Without this SDL backs the window surface with an accelerated renderer (itself in software
    // here) and uploads and presents it whole on every update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The software renderer draws on the surface about to be replaced, which SDL frees.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // Cleared so that useSurface does not destroy the same renderer again. The old surface pointer
    // is dropped for a like reason: fetching the new surface may free the old one.
    renderer_ = nullptr;
    if (!ownsSurface_) surface_ = nullptr;
    windowSurface_ = SDL_GetWindowSurface(window_);
    if (!windowSurface_) return false;
    if (!refreshRate_) {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;
    }
    // Not owned: the surface belongs to the window, and freeing it here would free it twice.
    return useSurface(windowSurface_, false);
}

bool Renderer::probeKeptBackBuffer() {
    // Two presents of nearly the same dark grey, each read back after presenting: a buffer that
    // is kept reads both; a chain of buffers reads an older or an undefined one.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (Uint8 blue : {Uint8(0x20), Uint8(0x21)}) {
        SDL_SetRenderDrawColor(renderer_, 0x18, 0x1C, blue, 0xFF);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        uint8_t px[4] = {};
        const SDL_Rect corner{0, 0, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return false;
        // With two buffers taking turns, the second read could return the blue 0x20 of the first
        // round where 0x21 was just drawn, and the probe says no. Alpha is not compared, as a
        // window's buffer need not store it.
        if (px[0] != 0x18 || px[1] != 0x1C || px[2] != blue) return false;
    }
    return true;
}

// A missing video subsystem is only a warning, because the software renderer draws into plain
// memory. A size that is not positive or a failed target leaves no instance behind.
bool Renderer::InitHeadless(int w, int h) {
    Shutdown();
    if (w <= 0 || h <= 0) {
        Log::error("Renderer: headless size must be positive, got " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    // Video is only needed for the event queue; without a window the dummy driver is enough.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            Log::warning(std::string("Renderer: video subsystem unavailable (") + SDL_GetError() +
                         "); drawing still works");
    }
    g_instance.reset(new Renderer());
    if (!g_instance->createHeadlessTarget(w, h)) {
        g_instance.reset();
        return false;
    }
    return true;
}

// ARGB8888 is one of the two layouts useSurface accepts for scaled copies, so they stay available
// here. useSurface takes the surface over only when it succeeds, so after a failure it is still
// this method's to free.
bool Renderer::createHeadlessTarget(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface || !useSurface(surface, true)) {
        Log::error(std::string("Renderer: cannot create headless target: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    return true;
}

bool Renderer::useSurface(SDL_Surface* surface, bool owned) {
    // The new renderer is made before the old one is touched, so a failed headless resize leaves
    // the old target usable.
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    if (!ren) return false;
    // The renderer goes before the surface it draws on. The old surface is freed only if owned and
    // different from the new one.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_ && ownsSurface_ && surface_ != surface) SDL_FreeSurface(surface_);
    surface_ = surface;
    ownsSurface_ = owned;
    renderer_ = ren;
    // Scaled copies write the target's pixels themselves, as 32-bit (A)RGB.
    const Uint32 format = surface->format->format;
    copiesFit_ = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (!copiesFit_)
        Log::info(std::string("Renderer: the target is ") + SDL_GetPixelFormatName(format) +
                  ", so pictures are scaled as they are drawn");
    scaledCopies_.clear();
    software_ = true;
    // The recorded commands point at textures of the destroyed renderer, and the new surface holds
    // none of the old pixels. Both lists are therefore emptied and the next frame is forced to
    // draw in full.
    frame_.clear();
    shown_.clear();
    ran_ = 0;
    shownValid_ = targetHoldsShown_ = false;
    forceDraw_ = true;
    damageShown_.clear();
    ++g_generation;
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    updateSizes();
    return true;
}

// Derives the sizes from the real output, then rebuilds what depends on them. ensureTarget needs
// the new output_, and applyClip rounds the current clip again with the new scale_, so both come
// last.
void Renderer::updateSizes() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (surface_) w = surface_->w, h = surface_->h;
        // At least one pixel each way keeps the logarithms below finite and scale_ above zero.
        w = std::max(w, 1), h = std::max(h, 1);
    }
    output_ = {float(w), float(h)};
    // Match width and height half-half in log space: the geometric mean of the two ratios.
    scale_ = std::exp((std::log(output_.x / kReferenceWidth) + std::log(output_.y / kReferenceHeight)) / 2);
    // An output twice the reference width at the reference height gives a scale of sqrt(2 * 1),
    // about 1.414. Logical coordinates times scale_ are output pixels throughout.
    logical_ = output_ / scale_;
    ensureTarget();
    applyClip();
}

// Gives a window whose back buffer is not kept a texture that does keep its pixels, so endFrame
// can redraw parts of it. A surface, a kept buffer or a driver without render targets needs or
// allows none. The texture stays bound as the target, so drawing lands in it until present()
// copies it out.
void Renderer::ensureTarget() {
    if (!window_ || !renderer_ || windowSurface_ || backBufferKept_ || !SDL_RenderTargetSupported(renderer_)) return;
    const int w = int(output_.x), h = int(output_.y);
    if (target_) {
        int tw = 0, th = 0;
        if (SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h) return;
        // Unbound first, so that SDL is not left drawing into a destroyed texture.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target_ && SDL_SetRenderTarget(renderer_, target_) != 0) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!target_) {
        Log::warning(std::string("Renderer: no target texture (") + SDL_GetError() + "); frames are drawn whole");
        return;
    }
    // Without blending the copy in present() replaces the back buffer outright, whatever alpha the
    // texture holds.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    // A fresh texture has no dependable content, so the next frame may neither be skipped nor
    // drawn in part.
    shownValid_ = targetHoldsShown_ = false;
    forceDraw_ = true;
}

void Renderer::present() {
    // SDL queues draw calls; this writes them into the surface, whose pixels are about to be
    // pushed or read directly.
    if (surface_) SDL_RenderFlush(renderer_);
    // endFrame empties damageShown_ before a full draw, so an empty list means that the whole
    // surface is pushed, not that nothing changed.
    if (windowSurface_) {
        // Only what was redrawn goes to the screen.
        if (damageShown_.empty()) SDL_UpdateWindowSurface(window_);
        else SDL_UpdateWindowSurfaceRects(window_, damageShown_.data(), int(damageShown_.size()));
        // Turned from position and size into corners: x 10 with width 20 becomes 10 to 30. A
        // whole-surface push adds nothing to this list.
        for (const SDL_Rect& r : damageShown_) stats_.presented.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
        return;
    }
    if (headless()) return;
    if (target_) {
        // The target is switched to the back buffer just for the copy and bound again after
        // presenting, so that the next frame draws into the texture once more.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, target_);
}

// Only a headless target takes its size from w and h; with a window the size is asked from SDL,
// since on high-density displays it can differ from the event's numbers.
void Renderer::onResize(int w, int h) {
    invalidate();
    if (windowSurface_) {
        // SDL replaces the window's surface at its new size.
        if (!useWindowSurface()) Log::warning(std::string("Renderer: no window surface after a resize: ") + SDL_GetError());
        return;
    }
    if (headless()) {
        // An unchanged size keeps the target and its pixels. Another size builds a new surface,
        // and useSurface frees the old one.
        if (w > 0 && h > 0 && (w != int(output_.x) || h != int(output_.y))) createHeadlessTarget(w, h);
        return;
    }
    updateSizes();
}

// Window coordinates can be coarser than output pixels: in a window 800 wide with an output of
// 1600, x 100 becomes 200 before the logical scale is applied. Without a window, p is taken as
// output pixels already.
Vec2 Renderer::windowToLogical(Vec2 p) const {
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) p = {p.x * output_.x / float(ww), p.y * output_.y / float(wh)};
    return screenToLogical(p);
}

void Renderer::beginFrame(Color clear) {
    stats_ = {};
    GlyphAtlas::Get().trim();
    // A push left unmatched in the last frame does not carry over. No Clip command is needed for
    // this, because run() turns clipping off at each Clear.
    clipStack_.clear();
    clipEmpty_ = false;
    // Draws recorded and never ended would have been cleared away by this frame anyway.
    if (ran_ > 0) targetHoldsShown_ = false;
    frame_.clear();
    ran_ = 0;
    Command c;
    c.kind = Command::Clear;
    SDL_Color k = toSdl(clear);
    // Packed as red, green, blue, alpha from the top byte down, the order in which run() unpacks
    // it. Being first in the list, this command is what endFrame checks for a complete frame.
    c.colour = uint32_t(k.r) << 24 | uint32_t(k.g) << 16 | uint32_t(k.b) << 8 | k.a;
    frame_.commands.push_back(c);
}

void Renderer::DrawList::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

// The vertices are compared byte by byte, so 0.0 and -0.0 count as different; that costs a redraw
// but never hides a change. The empty check keeps a null data() away from memcmp.
bool Renderer::DrawList::sameAs(const DrawList& o) const {
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

// Draws what was recorded since the last call and moves ran_ to the end, so no command is drawn
// twice. Once ran_ is above 0, endFrame can neither skip the frame nor redraw just its damage.
void Renderer::runRecorded() {
    run(frame_, ran_, frame_.commands.size());
    ran_ = frame_.commands.size();
}

// Draws the last shown frame into the target again without presenting it. Does nothing until a
// complete frame has been shown.
void Renderer::redrawShown() {
    if (renderer_ && shownValid_) run(shown_, 0, shown_.commands.size());
}

bool Renderer::fillColour(const Command& c, const SDL_Vertex* v, SDL_Color& m) const {
    // A one-colour picture in one tint is a plain fill of the modulated colour (kept to opaque
    // results, where fills and copies agree to the bit).
    if (!c.texture || !(fastPaths_ & kSolidFill) || !c.uniformTexture || !c.oneColour) return false;
    const SDL_Color t = v[0].color;
    const uint32_t u = c.uniformColour;
    // Each channel is the product divided by 255, rounded down: 200 tinted by 128 gives 25600 /
    // 255 = 100. Alpha reaches 255 only when picture and tint are both 255, so anything
    // translucent returns false.
    m = {Uint8((u >> 24) * t.r / 255), Uint8(((u >> 16) & 0xFF) * t.g / 255), Uint8(((u >> 8) & 0xFF) * t.b / 255),
         Uint8((u & 0xFF) * t.a / 255)};
    return m.a == 255;
}

// Replays commands from `from` up to but excluding `to`. With `within` set, drawing is confined to
// that rectangle, and boxes, which needs one entry per command, lets draws outside it be skipped.
// Later commands paint over earlier ones, so whatever bypasses the batch has to flush it first.
void Renderer::run(const DrawList& list, size_t from, size_t to, const PixelRect* within,
                   const std::vector<PixelRect>* boxes) {
    const SDL_Rect area = within ? SDL_Rect{within->x0, within->y0, within->x1 - within->x0, within->y1 - within->y0}
                                 : SDL_Rect{};
    const SDL_Rect* noClip = within ? &area : nullptr;  // what "no clip" means in this run
    bool clipNothing = false;  // the current clip misses the area: its draws are skipped
    const bool wholeFrame = from == 0 && !within;
    if (from == 0) {
        // Commands before the last full opaque cover are skipped. The clip is turned off here
        // because that cover was recorded without one, and the skipped Clear would otherwise have
        // reset it.
        const size_t start = firstSeen(list, to);
        if (start > 0) {
            SDL_RenderSetClipRect(renderer_, noClip);
            from = start;
        }
    }
    if (within) SDL_RenderSetClipRect(renderer_, noClip);
    const bool copies = (fastPaths_ & kScaledCopies) && surface_ && copiesFit_;
    // Called for a run over the whole frame from its first command only. Drawing in part runs the
    // list once per rectangle, which would announce one frame several times.
    if (copies && wholeFrame) scaledCopies_.frameStarted();
    ScaledCopies::Draw copyDraw;
    copyDraw.cut = within ? &area : nullptr;
    // copyDraw is new in each run, unlike SDL's clip, so its clip is worked out from the commands
    // that are passed over.
    for (size_t i = 0; i < from; ++i) {  // the clip in force where this run starts
        const Command& c = list.commands[i];
        if (c.kind == Command::Clear) copyDraw.clipOn = false;
        else if (c.kind == Command::Clip) copyDraw.clipOn = c.clipOn, copyDraw.clip = {c.x, c.y, c.w, c.h};
    }
    for (size_t i = from; i < to; ++i) {
        const Command& c = list.commands[i];
        switch (c.kind) {
            case Command::Clear:
                // The waiting triangles were recorded before this command and under the old clip,
                // so they must be drawn before either changes.
                flushBatch();
                copyDraw.clipOn = false;
                SDL_RenderSetClipRect(renderer_, noClip);
                clipNothing = false;
                SDL_SetRenderDrawColor(renderer_, Uint8(c.colour >> 24), Uint8(c.colour >> 16), Uint8(c.colour >> 8),
                                       Uint8(c.colour));
                if (within) {
                    // Clearing ignores the clip: fill the area instead.
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer_, &area);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_RenderClear(renderer_);
                }
                break;
            case Command::Clip: {
                flushBatch();
                SDL_Rect r{c.x, c.y, c.w, c.h};
                // Scaled copies know draws by their own clip; the area only cuts what SDL draws.
                copyDraw.clipOn = c.clipOn;
                copyDraw.clip = r;
                clipNothing = false;
                if (!c.clipOn) {
                    SDL_RenderSetClipRect(renderer_, noClip);
                } else if (within) {
                    SDL_Rect cut;
                    // A clip over x 0 to 100 and an area over 200 to 300 do not meet: SDL's clip
                    // stays as it was, and the flag makes the geometry below skip until the next
                    // clip or clear.
                    clipNothing = !SDL_IntersectRect(&r, &area, &cut);
                    if (!clipNothing) SDL_RenderSetClipRect(renderer_, &cut);
                } else {
                    SDL_RenderSetClipRect(renderer_, &r);
                }
                break;
            }
            case Command::Geometry: {
                if (within && (clipNothing || (boxes && !(*boxes)[i].intersects(*within)))) break;
                SDL_Texture* tex = c.texture;
                const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
                SDL_Color m;
                if (fillColour(c, v, m)) {
                    // Recoloured in a copy, because the list must stay as recorded for the
                    // comparison with the next frame. fillVerts_ can be reused at once, since
                    // drawGeometry copies the vertices or draws them immediately.
                    fillVerts_.assign(v, v + c.vertexCount);
                    for (SDL_Vertex& fv : fillVerts_) fv.color = m;
                    v = fillVerts_.data();
                    tex = nullptr;
                }
                // An opaque plain rectangle on whole pixels is a rectangle fill: the software
                // renderer rasterises it as two triangles at ten times the cost, same pixels.
                if (!tex && (fastPaths_ & kRectFill) && c.rect && c.oneColour && v[0].color.a == 255) {
                    SDL_Rect r;
                    if (wholePixelRect(v, r)) {
                        // The fill goes straight to SDL, so the batch is flushed first to keep the
                        // order. The blend mode is set back afterwards because later untextured
                        // triangles rely on it.
                        flushBatch();
                        SDL_SetRenderDrawColor(renderer_, v[0].color.r, v[0].color.g, v[0].color.b, 255);
                        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                        SDL_RenderFillRect(renderer_, &r);
                        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                        break;
                    }
                }
                if (tex && copies && c.cells && c.oneColour) {
                    flushBatch();
                    drawCells(list, c, copyDraw);
                    break;
                }
                if (tex && copies && c.rect && !c.unscaled && c.oneColour) {
                    copyDraw.source = c.source;
                    copyDraw.greyscale = c.greyscale;
                    copyDraw.serial = c.serial;
                    copyDraw.vertices = v;
                    copyDraw.indices = list.indices.data() + c.firstIndex;
                    // scaledCopies_ writes the surface's pixels itself, so both our batch and
                    // SDL's own queue have to land first, or earlier draws would end up on top. If
                    // it declines, the quad goes on to the ordinary path below.
                    flushBatch();
                    SDL_RenderFlush(renderer_);
                    if (scaledCopies_.draw(copyDraw, surface_)) break;
                }
                // An unblended, untinted rectangle copy would take the software renderer's other
                // scaler, which samples differently: it keeps blending unless nothing is scaled.
                const SDL_Color t0 = v[0].color;
                const bool plainCopy =
                    tex && c.rect && !c.unscaled && c.oneColour && t0.r == 255 && t0.g == 255 && t0.b == 255;
                // Triangles keep blending too: their unblended rasteriser rounds differently.
                const bool copy = (fastPaths_ & kOpaqueCopy) && c.opaqueColours &&
                                  (!tex || (c.opaqueTexture && c.rect && !plainCopy));
                // `copy` means drawn without blending, which is possible where each drawn pixel is
                // opaque and so replaces what lies beneath.
                drawGeometry(tex, copy, v, int(c.vertexCount), list.indices.data() + c.firstIndex, int(c.indexCount));
                break;
            }
        }
    }
    // Nothing stays in the batch after a run: a texture may be changed or released before the next
    // one.
    flushBatch();
}

size_t Renderer::firstSeen(const DrawList& list, size_t to) const {
    // Whatever the last opaque draw over the whole output (with no clip) covers is never seen.
    if (!(fastPaths_ & kOcclusion)) return 0;
    bool clipOn = false;
    // The last match wins: with a Clear at 0 and an unclipped opaque backdrop at 5, commands 0 to
    // 4 are skipped. Without a match the result is 0, and the list runs from its start.
    size_t start = 0;
    for (size_t i = 0; i < to; ++i) {
        const Command& c = list.commands[i];
        if (c.kind == Command::Clear) clipOn = false;
        else if (c.kind == Command::Clip) clipOn = c.clipOn;
        else if (!clipOn && c.coversOutput && c.opaqueColours && (!c.texture || c.opaqueTexture)) start = i;
    }
    return start;
}

void Renderer::drawGeometry(SDL_Texture* tex, bool unblended, const SDL_Vertex* v, int vertexCount, const int* indices,
                            int indexCount) {
    if (!(fastPaths_ & kBatching)) {
        // runGeometry takes texture and blending from batch_, so they are set even when nothing is
        // batched.
        batch_.texture = tex, batch_.unblended = unblended;
        runGeometry(v, vertexCount, indices, indexCount);
        return;
    }
    // One SDL call has one texture and one blend mode, so a change in either ends the batch.
    // Merging only neighbouring draws keeps the painting order.
    if (!batch_.vertices.empty() && (batch_.texture != tex || batch_.unblended != unblended)) flushBatch();
    batch_.texture = tex, batch_.unblended = unblended;
    // Indices count from a mesh's own first vertex, so they are shifted: a second quad's 0, 1, 2
    // become 4, 5, 6 after the four vertices of the first.
    const int base = int(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), v, v + vertexCount);
    for (int k = 0; k < indexCount; ++k) batch_.indices.push_back(base + indices[k]);
}

void Renderer::flushBatch() {
    if (batch_.vertices.empty()) return;
    runGeometry(batch_.vertices.data(), int(batch_.vertices.size()), batch_.indices.data(), int(batch_.indices.size()));
    batch_.vertices.clear();
    batch_.indices.clear();
}

// The blend mode is lasting state of the texture, or of the renderer when there is no texture, so
// it is changed for this call alone and then put back to BLEND.
void Renderer::runGeometry(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount) {
    SDL_Texture* tex = batch_.texture;
    if (batch_.unblended) {
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }
    SDL_RenderGeometry(renderer_, tex, v, vertexCount, indices, indexCount);
    if (batch_.unblended) {
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

// Draws a sliced mesh cell by cell so that each cell can be a scaled copy; a cell that
// scaledCopies_ declines is drawn as a plain quad. The caller has already flushed the batch.
void Renderer::drawCells(const DrawList& list, const Command& c, ScaledCopies::Draw& copy) {
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderFlush(renderer_);
    // The position is computed from the address, so c must be an element of list.commands and not
    // a copy.
    const size_t index = size_t(&c - list.commands.data());
    const bool handed = forEachCopyDraw(list, index, copy.clipOn, copy.clip, [&](const ScaledCopies::Draw& cell) {
        ScaledCopies::Draw d = cell;
        // forEachCopyDraw is given the clip but not the damage rectangle, so the limit is added to
        // each cell here.
        d.cut = copy.cut;
        if (!scaledCopies_.draw(d, surface_)) SDL_RenderGeometry(renderer_, c.texture, d.vertices, 4, quad, 6);
    });
    // When no cells could be handed out, the mesh is drawn whole with its own indices.
    if (!handed)
        SDL_RenderGeometry(renderer_, c.texture, list.vertices.data() + c.firstVertex, int(c.vertexCount),
                           list.indices.data() + c.firstIndex, int(c.indexCount));
}

// Returns false when nothing was presented. The cheapest test comes first: a list equal to the
// shown one is dropped, then damage is looked for, and failing that everything is drawn.
bool Renderer::endFrame() {
    ++framesEnded_;
    stats_.skipped = false;
    stats_.drawSeconds = stats_.presentSeconds = 0;
    // A frame that does not begin with a Clear builds on older pixels, so its list alone does not
    // describe the picture. It is drawn in full and never serves as the reference for the next
    // one.
    const bool complete = !frame_.commands.empty() && frame_.commands.front().kind == Command::Clear;
    if (ran_ == 0 && !forceDraw_ && complete && shownValid_ && frame_.sameAs(shown_)) {
        ++framesSkipped_;
        stats_.skipped = true;
        frame_.clear();
        return false;
    }
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 t0 = SDL_GetPerformanceCounter();
    DamageRegion damage({0, 0, int(output_.x), int(output_.y)});
    const bool partial = ran_ == 0 && !forceDraw_ && complete && shownValid_ && targetHoldsShown_ &&
                         (fastPaths_ & kDamage) && findDamage(damage);
    if (partial && damage.empty()) {
        // Only draws nobody sees changed (outside the output, under a clip).
        ++framesSkipped_;
        stats_.skipped = true;
        // The new list becomes the reference although nothing was drawn; otherwise the same
        // invisible change would be found again in the next frame.
        std::swap(shown_, frame_);
        frame_.clear();
        return false;
    }
    damageShown_.clear();
    if (partial) {
        keepCopiesOf(frame_);
        // Each damaged rectangle replays the full list cut to itself, including the Clear, so
        // translucent layers blend over fresh pixels rather than over their own last result.
        for (const PixelRect& r : damage.rects()) {
            run(frame_, 0, frame_.commands.size(), &r, &frameBoxes_);
            damageShown_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        }
        ran_ = frame_.commands.size();
        // Damage of 192 by 108 in an output of 1920 by 1080 gives 0.01.
        stats_.redrawnShare = double(damage.area()) / (double(output_.x) * output_.y);
    } else {
        runRecorded();
        stats_.redrawnShare = 1;
    }
    Uint64 t1 = SDL_GetPerformanceCounter();
    present();
    stats_.drawSeconds = double(t1 - t0) / freq;
    stats_.presentSeconds = double(SDL_GetPerformanceCounter() - t1) / freq;
    shownValid_ = complete;
    // A surface or a target texture keeps its pixels; a window's back buffer after a present
    // holds nothing dependable.
    targetHoldsShown_ = complete && (surface_ || target_ || backBufferKept_);
    // Swapping keeps the memory of both lists in use, so frames of a steady size need no new
    // allocation.
    std::swap(shown_, frame_);
    frame_.clear();
    ran_ = 0;
    forceDraw_ = false;
    return true;
}

void Renderer::invalidate() { forceDraw_ = true; }

// Commands hold bare texture pointers, so those not yet drawn must run before the texture goes.
// The whole backlog is drawn, not just the one command, to keep the order.
void Renderer::textureReleasing(SDL_Texture* texture) {
    for (size_t i = ran_; i < frame_.commands.size(); ++i)
        if (frame_.commands[i].texture == texture) {
            runRecorded();
            return;
        }
}

// Pending draws that read the changed part must still see the old pixels, so they run before the
// update. Draws reading elsewhere in the same texture do not force this, which lets a shared
// texture be filled while a frame is recorded.
void Renderer::textureChanging(SDL_Texture* texture, const SDL_Rect& rect, int w, int h) {
    const PixelRect changed{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    for (size_t i = ran_; i < frame_.commands.size(); ++i) {
        const Command& c = frame_.commands[i];
        if (c.texture == texture && samples(frame_, c, w, h, [&](const PixelRect& box) { return box.intersects(changed); })) {
            runRecorded();
            return;
        }
    }
}

// Calls hit with the texel box of each triangle until one returns true. The box encloses the
// triangle, so it may report a pixel that is not read but does not miss one. For u from 0.25 to
// 0.5 in a texture 256 wide, it spans 63 to 129.
bool Renderer::samples(const DrawList& list, const Command& c, int w, int h,
                       const std::function<bool(const PixelRect&)>& hit) const {
    const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
    const int* idx = list.indices.data() + c.firstIndex;
    for (uint32_t k = 0; k + 3 <= c.indexCount; k += 3) {
        const SDL_FPoint a = v[idx[k]].tex_coord, b = v[idx[k + 1]].tex_coord, d = v[idx[k + 2]].tex_coord;
        const float u0 = std::min({a.x, b.x, d.x}), u1 = std::max({a.x, b.x, d.x});
        const float v0 = std::min({a.y, b.y, d.y}), v1 = std::max({a.y, b.y, d.y});
        // A pixel of margin: filtering reads the neighbours.
        const PixelRect box{int(std::floor(u0 * float(w))) - 1, int(std::floor(v0 * float(h))) - 1,
                            int(std::ceil(u1 * float(w))) + 1, int(std::ceil(v1 * float(h))) + 1};
        if (hit(box)) return true;
    }
    return false;
}

void Renderer::recordClip(bool on, int x, int y, int w, int h) {
    Command c;
    c.kind = Command::Clip;
    c.clipOn = on;
    // Left at the defaults when clipping is off, so two such commands compare equal in sameAs.
    if (on) c.x = x, c.y = y, c.w = w, c.h = h;
    // Only the last of several clip changes in a row matters.
    if (frame_.commands.size() > ran_ && frame_.commands.back().kind == Command::Clip) frame_.commands.back() = c;
    else frame_.commands.push_back(c);
}

// ---- clipping ----

void Renderer::pushClipRect(const Rect& r) {
    Rect eff = r;
    // A negative size is turned round: x 10 with width -4 becomes x 6 with width 4, the same area.
    if (eff.w < 0) eff.x += eff.w, eff.w = -eff.w;
    if (eff.h < 0) eff.y += eff.h, eff.h = -eff.h;
    if (!clipStack_.empty()) {
        const Rect& top = clipStack_.back();
        // The top entry is already cut by those below it, so one intersection is enough and a
        // nested clip can never grow past its parents.
        float x0 = std::max(eff.x, top.x), y0 = std::max(eff.y, top.y);
        float x1 = std::min(eff.x + eff.w, top.x + top.w), y1 = std::min(eff.y + eff.h, top.y + top.h);
        // Clips that do not meet, such as 0 to 10 and 20 to 30, give width 0. The entry is pushed
        // all the same, so each push keeps its pop.
        eff = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clipStack_.push_back(eff);
    applyClip();
}

void Renderer::popClipRect() {
    if (clipStack_.empty()) {
        Log::warning("Renderer: popClipRect without a matching push");
        return;
    }
    clipStack_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    clipEmpty_ = false;
    if (!renderer_) return;
    if (clipStack_.empty()) {
        recordClip(false, 0, 0, 0, 0);
        return;
    }
    const Rect& r = clipStack_.back();
    // Edges are rounded, not sizes, so clips that touch still do. At scale 1.5, x 1 to 2 becomes 2
    // to 3 and x 2 to 3 becomes 3 to 5, meeting at 3.
    int x0 = int(std::lround(r.x * scale_)), y0 = int(std::lround(r.y * scale_));
    int x1 = int(std::lround((r.x + r.w) * scale_)), y1 = int(std::lround((r.y + r.h) * scale_));
    if (x1 <= x0 || y1 <= y0) {
        // No command is recorded for an empty clip; drawTriangles drops its meshes while the flag
        // is set.
        clipEmpty_ = true;
        return;
    }
    recordClip(true, x0, y0, x1 - x0, y1 - y0);
}

// ---- geometry ----

SDL_Texture* Renderer::textureFor(const Sprite* sprite, bool greyscale) {
    if (!sprite || !sprite->texture) {
        // Drops what the last texture left behind, so a plain coloured mesh is not recorded with
        // its properties. Null means drawing with vertex colours alone.
        lastSerial_ = 0;
        lastOpaque_ = lastUniform_ = false;
        return nullptr;
    }
    return textureFor(*sprite->texture, greyscale);
}

// Leaves the texture's properties in the last* fields, where submit picks them up. No other
// texture may be looked up between this call and the submit it belongs to.
SDL_Texture* Renderer::textureFor(Texture& tex, bool greyscale) {
    SDL_Texture* t = tex.sdlTexture(greyscale);
    lastSerial_ = tex.serial(greyscale);
    lastOpaque_ = tex.opaque(greyscale);
    lastUniform_ = tex.uniform(greyscale);
    lastUniformColour_ = tex.uniformColour(greyscale);
    lastWidth_ = tex.width(), lastHeight_ = tex.height();
    lastSource_ = &tex, lastGreyscale_ = greyscale;
    return t;
}

void Renderer::pushVertex(const Sprite* sprite, Vec2 p, Color c, Vec2 uv) {
    SDL_Vertex v;
    v.position = {p.x * scale_, p.y * scale_};
    // Slice edges were put on whole pixels; the scale back can land a hair below one, which the
    // software renderer truncates into a one-pixel seam.
    if (nextOnWholePixels_) v.position = {std::round(v.position.x), std::round(v.position.y)};
    v.color = toSdl(c);
    if (sprite && sprite->texture) {
        const Rect& r = sprite->region;
        // uv runs upward while texture rows run downward, hence 1 - uv.y. For a region at y 10, 20
        // high, in a texture 40 high, uv.y 1 gives 0.25 and uv.y 0 gives 0.75.
        v.tex_coord = {(r.x + uv.x * r.w) / float(sprite->texture->width()),
                       (r.y + (1 - uv.y) * r.h) / float(sprite->texture->height())};
    } else {
        v.tex_coord = {0, 0};
    }
    verts_.push_back(v);
}

// Turns the collected vertices into one command and works out the flags that run() relies on,
// once, while recording. The scratch vectors and one-shot flags are reset even when there is
// nothing to submit.
void Renderer::submit(SDL_Texture* tex, uint64_t serial, int indexCount) {
    if (indexCount > 0 && !verts_.empty()) {
        Command c;
        c.kind = Command::Geometry;
        c.texture = tex;
        c.serial = tex ? serial : 0;
        if (tex) c.source = lastSource_, c.greyscale = lastGreyscale_;
        c.cells = nextCells_ && indexCount % 6 == 0;
        c.firstVertex = uint32_t(frame_.vertices.size());
        c.vertexCount = uint32_t(verts_.size());
        c.firstIndex = uint32_t(frame_.indices.size());
        c.indexCount = uint32_t(indexCount);
        // drawSliced sets this for a centre that has one colour although the texture as a whole
        // may not, so it takes precedence over the texture's own properties.
        if (tex && nextUniform_) {
            c.opaqueTexture = (nextUniformColour_ & 0xFF) == 0xFF;
            c.uniformTexture = true;
            c.uniformColour = nextUniformColour_;
        } else if (tex) {
            c.opaqueTexture = lastOpaque_;
            c.uniformTexture = lastUniform_;
            c.uniformColour = lastUniform_ ? lastUniformColour_ : 0;
        }
        const SDL_Color first = verts_.front().color;
        c.opaqueColours = c.oneColour = true;
        float x0 = verts_.front().position.x, x1 = x0, y0 = verts_.front().position.y, y1 = y0;
        for (const SDL_Vertex& v : verts_) {
            c.opaqueColours = c.opaqueColours && v.color.a == 255;
            c.oneColour = c.oneColour && v.color.r == first.r && v.color.g == first.g && v.color.b == first.b &&
                          v.color.a == first.a;
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        // An axis-aligned quad whose corners reach past every edge of the output.
        if (verts_.size() == 4 && indexCount == 6) {
            // A vertex at the right and top sets bit 2, one at the left and bottom bit 1. All four
            // bits are needed for a rectangle; at zero width each vertex counts as right, bits 0
            // and 1 stay clear, and the quad is refused.
            unsigned corners = 0;  // one bit per corner of the bounding box that a vertex sits on
            for (const SDL_Vertex& v : verts_) {
                const bool atX0 = v.position.x == x0, atX1 = v.position.x == x1;
                const bool atY0 = v.position.y == y0, atY1 = v.position.y == y1;
                if ((atX0 || atX1) && (atY0 || atY1)) corners |= 1u << ((atX1 ? 2 : 0) + (atY1 ? 1 : 0));
            }
            c.rect = corners == 0xF;
            c.coversOutput = c.rect && x0 <= 0 && y0 <= 0 && x1 >= output_.x && y1 >= output_.y;
            if (c.rect && tex) {
                float u0 = verts_.front().tex_coord.x, u1 = u0, v0 = verts_.front().tex_coord.y, v1 = v0;
                for (const SDL_Vertex& v : verts_) {
                    u0 = std::min(u0, v.tex_coord.x), u1 = std::max(u1, v.tex_coord.x);
                    v0 = std::min(v0, v.tex_coord.y), v1 = std::max(v1, v.tex_coord.y);
                }
                auto whole = [](float f) { return f == std::floor(f); };
                // True for 64 texels on 64 pixels with whole edges. The small tolerance absorbs
                // the rounding from dividing and multiplying by the texture size.
                c.unscaled = whole(x0) && whole(y0) && whole(x1) && whole(y1) &&
                             std::abs((u1 - u0) * lastWidth_ - (x1 - x0)) < 1e-3f &&
                             std::abs((v1 - v0) * lastHeight_ - (y1 - y0)) < 1e-3f;
            }
        }
        frame_.vertices.insert(frame_.vertices.end(), verts_.begin(), verts_.end());
        frame_.indices.insert(frame_.indices.end(), indices_.begin(), indices_.begin() + indexCount);
        frame_.commands.push_back(c);
        ++stats_.drawCalls;
        stats_.triangles += indexCount / 3;
    }
    verts_.clear();
    indices_.clear();
    nextUniform_ = nextCells_ = false;
}

void Renderer::drawTriangles(const Sprite* sprite, const Vertex* v, int n, const int* idx, int ni, bool greyscale) {
    if (!renderer_ || clipEmpty_ || n <= 0 || ni < 3) return;
    SDL_Texture* tex = textureFor(sprite, greyscale);
    // The sprite has a texture but none could be supplied: drawing on would show a solid block of
    // tint.
    if (sprite && sprite->texture && !tex) return;
    verts_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) pushVertex(tex ? sprite : nullptr, v[i].pos, v[i].color, v[i].uv);
    // A trailing part of a triangle is ignored: 7 indices draw two triangles.
    int usable = ni - ni % 3;
    for (int i = 0; i < usable; ++i) {
        // One bad index drops the whole mesh, because run() and samples() use the indices later
        // without checking them and would read past the vertices.
        if (idx[i] < 0 || idx[i] >= n) {
            Log::error("Renderer: triangle index " + std::to_string(idx[i]) + " out of range (" +
                       std::to_string(n) + " vertices); mesh skipped");
            verts_.clear();
            indices_.clear();
            return;
        }
        indices_.push_back(idx[i]);
    }
    submit(tex, lastSerial_, usable);
}

void Renderer::drawTriangles(const Sprite* sprite, const std::vector<Vertex>& v, const std::vector<int>& idx,
                             bool greyscale) {
    drawTriangles(sprite, v.data(), int(v.size()), idx.data(), int(idx.size()), greyscale);
}

void Renderer::drawQuad(const Sprite* sprite, const Vec2 q[4], Color tint, bool greyscale) {
    if (tint.a <= 0) return;
    // Emitted from the top-left corner round: the software renderer recognises that pattern as
    // a rectangle copy, several times faster than rasterising two triangles.
    static const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    const Vertex v[4] = {{q[1], tint, uv[0]}, {q[2], tint, uv[1]}, {q[3], tint, uv[2]}, {q[0], tint, uv[3]}};
    drawTriangles(sprite, v, 4, idx, 6, greyscale);
}

void Renderer::drawRect(const Sprite* sprite, const Rect& r, Color tint, bool greyscale) {
    // y grows downward in r, so the bottom corners lie at r.y + r.h.
    const Vec2 q[4] = {{r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
    drawQuad(sprite, q, tint, greyscale);
}

void Renderer::drawSliced(const Sprite* sprite, const Vec2 q[4], Color tint, float ppuMultiplier, bool greyscale) {
    if (tint.a <= 0) return;
    if (!sprite || !sprite->hasBorder() || sprite->region.w <= 0 || sprite->region.h <= 0) {
        drawQuad(sprite, q, tint, greyscale);
        return;
    }
    const float width = Vec2::distance(q[0], q[3]), height = Vec2::distance(q[0], q[1]);
    if (width <= 0 || height <= 0) return;
    // Turns border pixels into logical units: a sprite with half the reference pixels per unit and
    // a multiplier of 1 gives k = 2, so a border of 10 pixels becomes 20 wide.
    const float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit / (ppuMultiplier > 0 ? ppuMultiplier : 1);
    float l = sprite->border[0] * k, b = sprite->border[1] * k, r = sprite->border[2] * k, t = sprite->border[3] * k;
    // A quad smaller than its borders keeps the borders' proportions.
    if (l + r > width) {
        // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, and the middle
        // column shrinks to nothing.
        float f = width / (l + r);
        l *= f, r *= f;
    }
    if (b + t > height) {
        float f = height / (b + t);
        b *= f, t *= f;
    }
    const float s[4] = {0, l / width, 1 - r / width, 1};
    const float tt[4] = {0, b / height, 1 - t / height, 1};
    const float rw = sprite->region.w, rh = sprite->region.h;
    // Texture fractions use the unscaled border, so the corners show the same pixels at any size.
    // The limits keep a border wider than the region inside it.
    const float u[4] = {0, std::min(sprite->border[0] / rw, 1.f), std::max(1 - sprite->border[2] / rw, 0.f), 1};
    const float v[4] = {0, std::min(sprite->border[1] / rh, 1.f), std::max(1 - sprite->border[3] / rh, 0.f), 1};
    Vertex vert[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) vert[j * 4 + i] = {bilinear(q, s[i], tt[j]), tint, {u[i], v[j]}};
    // Unrotated slices become rectangle copies, each rounded on its own: put the shared edges on
    // whole output pixels so neighbouring slices meet without a seam.
    const bool unrotated = std::abs(q[0].x - q[1].x) < 1e-3f && std::abs(q[0].y - q[3].y) < 1e-3f && scale_ > 0;
    if (unrotated)
        for (Vertex& vx : vert) vx.pos = {std::round(vx.pos.x * scale_) / scale_, std::round(vx.pos.y * scale_) / scale_};
    // A centre of one colour is drawn on its own, so it can become a plain fill.
    const Rect& region = sprite->region;
    // The region's y runs down from its top, so the top border, entry 3, is the offset, whereas
    // the mesh above counts its rows from the bottom.
    const float cx = region.x + sprite->border[0], cy = region.y + sprite->border[3];
    const float cw = region.w - sprite->border[0] - sprite->border[2], ch = region.h - sprite->border[1] - sprite->border[3];
    uint32_t centreColour = 0;
    const bool wholeCentre = cx == std::floor(cx) && cy == std::floor(cy) && cw == std::floor(cw) && ch == std::floor(ch);
    // uniformIn takes whole pixels and has no greyscale option, so a fractional centre or a
    // greyscale draw keeps the centre in the mesh.
    const bool plainCentre = !greyscale && wholeCentre && sprite->texture &&
                             sprite->texture->uniformIn(int(cx), int(cy), int(cw), int(ch), centreColour);
    int idx[54], n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (plainCentre && i == 1 && j == 1) continue;
            int a = j * 4 + i;  // bottom-left of the cell
            int cell[6] = {a + 4, a + 5, a + 1, a + 4, a + 1, a};  // from top-left, see drawQuad
            for (int c : cell) idx[n++] = c;
        }
    // Both flags serve the next drawTriangles. It can return before submit resets nextCells_, so
    // that is cleared by hand below.
    nextCells_ = nextOnWholePixels_ = unrotated;
    drawTriangles(sprite, vert, 16, idx, n, greyscale);
    nextCells_ = false;
    if (plainCentre) {
        // Grid points 9, 10, 6 and 5 are the centre's top-left, top-right, bottom-right and
        // bottom-left.
        const Vertex centre[4] = {vert[9], vert[10], vert[6], vert[5]};  // from top-left, see drawQuad
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        nextUniform_ = true;
        nextUniformColour_ = centreColour;
        drawTriangles(sprite, centre, 4, quad, 6, greyscale);
        nextUniform_ = false;
    }
    // Kept on until here so that the separate centre is rounded like the cells around it and no
    // gap opens between them.
    nextOnWholePixels_ = false;
}

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Where a ray from c (inside or on the unit square) leaves the square.
Vec2 exitPoint(Vec2 c, float angle) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    // Takes the shortest distance to a side the ray is heading for: from (0.5, 0.5) at angle 0 it
    // is 0.5, giving (1, 0.5). Directions close to zero are left out to avoid dividing by them.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {clamp01(p.x), clamp01(p.y)};
}

// Sector of the unit square seen from c, from `start` through `sweep` radians (positive =
// counter-clockwise, y up), as a fan polygon: c first, then the boundary in sweep order.
void radialPolygon(Vec2 c, float start, float sweep, std::vector<Vec2>& out) {
    out.clear();
    out.push_back(c);
    out.push_back(exitPoint(c, start));
    struct Corner {
        float rel;
        Vec2 p;
    } corners[4];
    int nc = 0;
    const Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float dir = sweep >= 0 ? 1.f : -1.f, span = std::abs(sweep);
    for (Vec2 p : square) {
        // A corner at the centre itself has no direction, and it is already the first point.
        if (Vec2::distance(p, c) < 1e-5f) continue;
        // The angle from start, measured along the sweep and wrapped to a full turn, so clockwise
        // and counter-clockwise sweeps share the test and the sort below.
        float rel = (std::atan2(p.y - c.y, p.x - c.x) - start) * dir;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // Corners at either end are left out, since exitPoint adds them. From (0, 0), starting at
        // a right angle and sweeping an eighth of a turn clockwise, the result is (0, 0), (0, 1),
        // (1, 1): one triangle.
        if (rel > 1e-5f && rel < span - 1e-5f) corners[nc++] = {rel, p};
    }
    for (int i = 1; i < nc; ++i)  // at most three corners: insertion sort
        for (int j = i; j > 0 && corners[j].rel < corners[j - 1].rel; --j) std::swap(corners[j], corners[j - 1]);
    for (int i = 0; i < nc; ++i) out.push_back(corners[i].p);
    out.push_back(exitPoint(c, start + sweep));
}
}  // namespace

void Renderer::drawFilled(const Sprite* sprite, const Vec2 q[4], Color tint, FillMethod method, int origin,
                          float amount, bool clockwise, bool greyscale) {
    amount = clamp01(amount);
    if (tint.a <= 0 || amount <= 0) return;
    if (amount >= 1) {
        drawQuad(sprite, q, tint, greyscale);
        return;
    }
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        float& lo = method == FillMethod::Horizontal ? s0 : t0;
        float& hi = method == FillMethod::Horizontal ? s1 : t1;
        // An amount of 0.3 keeps 0.7 to 1 for origin 1 and 0 to 0.3 otherwise. The same fractions
        // serve as position and uv, so the picture is cut off, not squeezed.
        if (origin == 1) lo = 1 - amount;
        else hi = amount;
        const Vec2 st[4] = {{s0, t1}, {s1, t1}, {s1, t0}, {s0, t0}};  // from top-left, see drawQuad
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {bilinear(q, st[i].x, st[i].y), tint, st[i]};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(sprite, v, 4, idx, 6, greyscale);
        return;
    }
    // Brings any integer into 0 to 3 for the tables below; -1 becomes 3, which a plain % would
    // leave negative.
    origin = ((origin % 4) + 4) % 4;
    const float quarter = kPi / 2;
    Vec2 centre;
    float start, span;  // start angle of a clockwise fill, total angle
    if (method == FillMethod::Radial90) {
        static const Vec2 c[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = c[origin];
        // Origin 0, the bottom-left corner, starts pointing up and turns clockwise to the right.
        // Each further origin starts a quarter turn more clockwise.
        start = quarter - quarter * origin;
        span = quarter;
    } else if (method == FillMethod::Radial180) {
        static const Vec2 c[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float inward[4] = {quarter, 0, -quarter, 2 * quarter};
        centre = c[origin];
        // A clockwise half turn begins a quarter turn before the inward direction: from the bottom
        // middle, inward is up, so it starts at the left and ends at the right.
        start = inward[origin] + quarter;
        span = 2 * quarter;
    } else {
        centre = {0.5f, 0.5f};
        // Origin 0 starts at the bottom, 1 at the right, 2 at the top and 3 at the left.
        start = -quarter + quarter * origin;
        span = 4 * quarter;
    }
    // Clockwise sweeps go negative from `start`; counter-clockwise ones start from the other edge
    // (the same for the full circle) and go positive.
    float sweep = span * amount;
    if (clockwise) {
        sweep = -sweep;
    } else if (method != FillMethod::Radial360) {
        start -= span;
    }
    static thread_local std::vector<Vec2> poly;
    radialPolygon(centre, start, sweep, poly);
    tmp_.clear();
    tmpIdx_.clear();
    for (Vec2 p : poly) tmp_.push_back({bilinear(q, p.x, p.y), tint, p});
    // The centre is vertex 0 and joins each neighbouring pair of boundary points, so five points
    // give three triangles. This holds for fills beyond a half turn too, because the whole
    // boundary is visible from the centre.
    for (int i = 1; i + 1 < int(poly.size()); ++i) {
        tmpIdx_.push_back(0);
        tmpIdx_.push_back(i);
        tmpIdx_.push_back(i + 1);
    }
    drawTriangles(sprite, tmp_, tmpIdx_, greyscale);
}

Affine2 Renderer::boxTransform(Vec2 pivotLogical, Vec2 pivotInBox, float scale, float zDegrees) {
    // y is down on screen, so a counter-clockwise turn is a negative angle in these coordinates.
    Affine2 rs = Affine2::trs({0, 0}, -zDegrees, {scale, scale});
    // The translation makes up for where scale and turn carry the pivot, so that it lands on
    // pivotLogical. At scale 2 without a turn, pivot (10, 5) placed at (100, 100) gives tx 80 and
    // ty 90.
    Vec2 off = rs.applyVector(pivotInBox);
    rs.tx = pivotLogical.x - off.x;
    rs.ty = pivotLogical.y - off.y;
    return rs;
}

// ---- read back ----

std::vector<uint8_t> Renderer::readPixels(int& w, int& h) {
    // Returns tightly packed RGBA rows in output pixels. Pending draws are run first so the
    // picture includes them; a failure gives an empty vector and sets both sizes to 0.
    w = int(output_.x), h = int(output_.y);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // A frame that matches the one on screen is only drawn when the target no longer holds it.
    if (renderer_ && ran_ < frame_.commands.size() && !(ran_ == 0 && targetHoldsShown_ && frame_.sameAs(shown_)))
        runRecorded();
    if (!renderer_ || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
        Log::error(std::string("Renderer: cannot read pixels: ") + (renderer_ ? SDL_GetError() : "no renderer"));
        w = h = 0;
        return {};
    }
    return px;
}

bool Renderer::screenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = readPixels(w, h);
    if (px.empty()) return false;
    // The surface uses px's memory without copying it, so px must outlive it; SDL_FreeSurface
    // leaves that memory alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error(std::string("Renderer: screenshot surface: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, pngPath.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::error("Renderer: cannot write screenshot " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
