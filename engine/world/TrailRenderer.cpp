/*
 * Records where the object has been as timed points, oldest first, and draws them as a ribbon that
 * changes width and colour with age. LateUpdate drops expired points, adds new ones and decides
 * whether this frame counts as changed; Draw only reads the result. The object's live position is
 * never stored as such but added by Positions while emitting.
 */
#include "engine/world/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/world/WorldLine.h"

namespace engine {

Vec2 TrailRenderer::head() const { return transform().position().xy(); }

void TrailRenderer::changed() { changedFrame_ = Time::frameCount(); }

bool TrailRenderer::ChangedThisFrame() const { return changedFrame_ == Time::frameCount(); }

void TrailRenderer::OnEnable() {
    WorldDrawable::OnEnable();
    Clear();  // a trail switched back on starts where its object is
}

void TrailRenderer::Clear() {
    // Must come before drawn_ is reset: clearing a visible ribbon is a change, clearing an unseen
    // one is not.
    if (drawn_) changed();
    points_.clear();
    drawn_ = false;
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    bool moved = false;
    // Points are appended in time order, so the expired ones form a prefix and the search can stop
    // at the first that is young enough.
    const auto expired = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= time; });
    if (expired != points_.begin()) {
        points_.erase(points_.begin(), expired);
        moved = true;
    }
    if (emitting) {
        const Vec2 h = head();
        if (points_.empty() || Vec2::distance(points_.back().pos, h) >= minVertexDistance) {
            points_.push_back({h, now});
            moved = true;
        } else if (!(points_.back().pos == h)) {
            moved = true;  // the live end of the ribbon moved
        }
    }
    // Only what is drawn counts: a single point shows nothing, however it ages or is replaced.
    const bool drawnNow = Positions().size() >= 2;
    // drawn_ still holds the previous state here, so the frame in which the ribbon disappears
    // counts as a change too.
    if ((drawnNow || drawn_) && (moved || Time::deltaTime() > 0)) changed();
    drawn_ = drawnNow;
    // A drawn ribbon fades every frame, even behind a still object: keep the frames coming.
    if (drawn_ && Engine::Exists()) Engine::Get().RequestFrame();
}

std::vector<Vec2> TrailRenderer::Positions() const {
    std::vector<Vec2> out;
    out.reserve(points_.size() + 1);
    for (const Point& p : points_) out.push_back(p.pos);
    if (emitting && !points_.empty() && !(points_.back().pos == head())) out.push_back(head());
    return out;
}

void TrailRenderer::Draw(Renderer& r, const Camera2D& view) {
    const std::vector<Vec2> pos = Positions();
    if (pos.size() < 2) return;
    const double now = Time::timeAsDouble();
    std::vector<float> widths(pos.size());
    std::vector<Color> colors(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        // The live end has no entry in points_ and gets age 0. With time 0.5, a point laid 0.1
        // seconds ago has age 0.2, so a width going from 0.2 to 0 is 0.16 there.
        const float age = i < points_.size() && time > 0 ? std::clamp(float((now - points_[i].born) / time), 0.f, 1.f) : 0.f;
        widths[i] = startWidth + (endWidth - startWidth) * age;
        colors[i] = Color(startColor.r + (endColor.r - startColor.r) * age, startColor.g + (endColor.g - startColor.g) * age,
                          startColor.b + (endColor.b - startColor.b) * age, startColor.a + (endColor.a - startColor.a) * age);
    }
    static std::vector<Vertex> v;
    static std::vector<int> idx;
    WorldLine::BuildMesh(pos, widths, colors, false, v, idx);
    if (idx.empty()) return;
    // The mesh is built in world units, so widths scale with the view, and is projected only now.
    for (Vertex& x : v) x.pos = view.worldToLogical(x.pos);
    r.drawTriangles(nullptr, v, idx);
}

}  // namespace engine
