// Which parts of the output a frame must redraw: the recorded frame is compared draw by draw
// with the one on screen, and every draw that differs damages its box in both frames.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// A draw in a list with the clip it runs under.
struct Placed {
    size_t index;
    bool clipOn;
    int x, y, w, h;
};

}  // namespace

void Renderer::boxesOf(const DrawList& list, std::vector<PixelRect>& out) const {
    out.assign(list.commands.size(), PixelRect{});
    const PixelRect screen{0, 0, int(output_.x), int(output_.y)};
    PixelRect clip = screen;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const Command& c = list.commands[i];
        if (c.kind == Command::Clear) {
            clip = screen;
        } else if (c.kind == Command::Clip) {
            clip = c.clipOn ? PixelRect{c.x, c.y, c.x + c.w, c.y + c.h}.intersection(screen) : screen;
        } else if (c.vertexCount > 0) {
            const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
            float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
            for (uint32_t k = 1; k < c.vertexCount; ++k) {
                x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
                y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
            }
            // A pixel of margin: rectangle copies round their edges either way.
            const PixelRect box{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                                int(std::ceil(y1)) + 1};
            out[i] = box.intersection(clip);
        }
    }
}

bool Renderer::clipsExactly(const DrawList& list, size_t index, bool clipOn, const SDL_Rect& clip) const {
    // The GPU's scissor never changes what a draw samples, nor does a clip change a software fill.
    if (!software_) return true;
    const Command& c = list.commands[index];
    if (!c.texture) return true;
    const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
    SDL_Color fill;
    if (fillColour(c, v, fill)) return true;
    // The software renderer turns textured quads into rectangle copies, and a scaled copy cut by
    // a clip restarts its sampling at the cut: only a single unscaled copy keeps its pixels, or
    // a draw blended from its scaled copy.
    if (c.rect && c.unscaled) return true;
    bool all = true;
    const bool candidate = forEachCopyDraw(list, index, clipOn, clip, [&](const ScaledCopies::Draw& d) {
        all = all && scaledCopies_.cutsExactly(d);
    });
    return candidate && all;
}

bool Renderer::forEachCopyDraw(const DrawList& list, size_t index, bool clipOn, const SDL_Rect& clip,
                               const std::function<void(const ScaledCopies::Draw&)>& use) const {
    const Command& c = list.commands[index];
    if (!(fastPaths_ & kScaledCopies) || !surface_ || !copiesFit_ || !c.texture || !c.oneColour) return false;
    if (!c.cells && !(c.rect && !c.unscaled)) return false;
    const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
    SDL_Color fill;
    if (fillColour(c, v, fill)) return false;
    ScaledCopies::Draw d;
    d.source = c.source, d.greyscale = c.greyscale, d.serial = c.serial;
    d.clipOn = clipOn, d.clip = clip;
    const int* idx = list.indices.data() + c.firstIndex;
    if (!c.cells) {
        d.vertices = v, d.indices = idx;
        use(d);
        return true;
    }
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t k = 0; k + 6 <= c.indexCount; k += 6) {
        // Each cell was emitted from its top-left corner round, as drawQuad does.
        const SDL_Vertex cell[4] = {v[idx[k]], v[idx[k + 1]], v[idx[k + 2]], v[idx[k + 5]]};
        d.vertices = cell, d.indices = quad;
        use(d);
    }
    return true;
}

void Renderer::keepCopiesOf(const DrawList& list) {
    if (!(fastPaths_ & kScaledCopies) || !surface_ || !copiesFit_) return;
    scaledCopies_.frameStarted();
    bool clipOn = false;
    SDL_Rect clip{};
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const Command& c = list.commands[i];
        if (c.kind == Command::Clear) clipOn = false;
        else if (c.kind == Command::Clip) clipOn = c.clipOn, clip = {c.x, c.y, c.w, c.h};
        else forEachCopyDraw(list, i, clipOn, clip, [&](const ScaledCopies::Draw& d) { scaledCopies_.keep(d); });
    }
}

bool Renderer::findDamage(DamageRegion& out) {
    const Command& clearA = shown_.commands.front();
    const Command& clearB = frame_.commands.front();
    if (clearA.colour != clearB.colour) return false;
    boxesOf(shown_, shownBoxes_);
    boxesOf(frame_, frameBoxes_);
    static thread_local std::vector<Placed> a, b;
    auto placedDraws = [](const std::vector<Command>& commands, std::vector<Placed>& out) {
        out.clear();
        bool clipOn = false;
        int x = 0, y = 0, w = 0, h = 0;
        for (size_t i = 0; i < commands.size(); ++i) {
            const Command& c = commands[i];
            if (c.kind == Command::Clear) clipOn = false;
            else if (c.kind == Command::Clip) clipOn = c.clipOn, x = c.x, y = c.y, w = c.w, h = c.h;
            else out.push_back({i, clipOn, x, y, w, h});
        }
    };
    placedDraws(shown_.commands, a);
    placedDraws(frame_.commands, b);
    auto same = [this](const Placed& pa, const Placed& pb) {
        const Command& ca = shown_.commands[pa.index];
        const Command& cb = frame_.commands[pb.index];
        if (pa.clipOn != pb.clipOn || (pa.clipOn && (pa.x != pb.x || pa.y != pb.y || pa.w != pb.w || pa.h != pb.h)))
            return false;
        // Equal but for where their vertices sit in each list, and for new pixels of the texture
        // where neither samples it (cb's texture is alive: it was drawn this frame).
        Command moved = cb;
        moved.firstVertex = ca.firstVertex, moved.firstIndex = ca.firstIndex;
        if (moved.serial != ca.serial && cb.texture == ca.texture && cb.source && cb.source == ca.source &&
            cb.greyscale == ca.greyscale && ca.vertexCount == cb.vertexCount) {
            const Texture& t = *cb.source;
            if (!samples(frame_, cb, t.width(), t.height(), [&](const PixelRect& b) {
                    return !t.sameIn(ca.serial, cb.serial, b.x0, b.y0, b.x1, b.y1, cb.greyscale);
                }))
                moved.serial = ca.serial;
        }
        if (!(moved == ca)) return false;
        return std::memcmp(shown_.vertices.data() + ca.firstVertex, frame_.vertices.data() + cb.firstVertex,
                           ca.vertexCount * sizeof(SDL_Vertex)) == 0 &&
               std::equal(shown_.indices.begin() + ca.firstIndex, shown_.indices.begin() + ca.firstIndex + ca.indexCount,
                          frame_.indices.begin() + cb.firstIndex);
    };
    // Draws that differ, found as the part between a common start and a common end, or pairwise
    // when both frames have as many draws (the usual case: things moved or changed colour).
    if (a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) {
                out.add(shownBoxes_[a[i].index]);
                out.add(frameBoxes_[b[i].index]);
            }
    } else {
        size_t head = 0;
        while (head < a.size() && head < b.size() && same(a[head], b[head])) ++head;
        size_t tail = 0;
        while (tail < a.size() - head && tail < b.size() - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
            ++tail;
        for (size_t i = head; i < a.size() - tail; ++i) out.add(shownBoxes_[a[i].index]);
        for (size_t i = head; i < b.size() - tail; ++i) out.add(frameBoxes_[b[i].index]);
    }
    out.simplify();
    // A draw that would sample differently when cut is redrawn whole (unless nothing of it shows).
    const size_t seen = firstSeen(frame_, frame_.commands.size());
    if (!out.empty())
        for (bool grew = true; grew;) {
            grew = false;
            for (const Placed& p : b)
                if (p.index >= seen && !clipsExactly(frame_, p.index, p.clipOn, SDL_Rect{p.x, p.y, p.w, p.h}))
                    grew = out.include(frameBoxes_[p.index]) || grew;
        }
    // Past most of the output, one whole pass is cheaper than several cut ones.
    return out.area() <= long(0.7 * double(output_.x) * double(output_.y));
}

}  // namespace engine
