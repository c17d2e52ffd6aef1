/*
 * Holds the settings and local geometry of collision shapes and tells the physics world when they
 * change. Enabling registers a collider; setters only store a value and mark the shape dirty, and
 * the world later calls BuildPieces to turn it into convex pieces and fixtures. The fixture and
 * body pointers kept here are filled in by the world and are valid only while it keeps the shape
 * built.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/ShapeGeometry2D.h"

namespace engine {
namespace {

// Serials identify colliders in the world's table of touching pairs. Unlike an address, a number
// is not handed out again after its collider dies.
uint64_t g_nextSerial = 1;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

GameObject* Collision2D::otherObject() const { return otherCollider ? otherCollider->gameObject() : nullptr; }

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

// A copy is a new shape: it enters the world when its object is enabled.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), trigger_(o.trigger_), offset_(o.offset_), density_(o.density_), friction_(o.friction_),
      bounciness_(o.bounciness_), serial_(g_nextSerial++) {}

Collider2D::~Collider2D() = default;

// Get creates the world if there is none yet, so the first enabled collider is enough to start
// physics.
void Collider2D::OnEnable() { PhysicsWorld2D::Get().addCollider(this); }

void Collider2D::OnDisable() {
    // Current is used rather than Get so that switching off never creates a world. The pointers
    // below are cleared even when the world has already gone.
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->removeCollider(this);
    fixtures_.clear();
    ownBody_ = nullptr;
    body_ = nullptr;
}

void Collider2D::MarkDirty() {
    // A disabled collider needs no mark, because addCollider queues it for a build when it is
    // enabled.
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->markDirty(this);
}

void Collider2D::setTrigger(bool on) {
    trigger_ = on;
    MarkDirty();
}
void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    MarkDirty();
}
void Collider2D::setDensity(float d) {
    density_ = d;
    MarkDirty();
}
void Collider2D::setFriction(float f) {
    friction_ = f;
    MarkDirty();
}
void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    MarkDirty();
}

// The search starts at the collider's own object and passes over disabled bodies, so a collider
// under a disabled body can still join an enabled one higher up.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider2D::CompareTag(std::string_view tag) const { return gameObject() && gameObject()->tag == tag; }

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (fixtures_.empty()) return false;
    // The units must be those of the object the fixtures were built around. On a UI anchor the
    // point (384, 192) becomes (2, 1) metres.
    const GameObject* anchor = body_ ? body_->gameObject() : gameObject();
    float units = anchor->transform().isRect() ? Physics2D::kPixelsPerMetre : 1.f;
    b2Vec2 q{p.x / units, p.y / units};
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(q)) return true;
    return false;
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    MarkDirty();
}

// The centre stays at the local origin, since the world adds the offset when it maps the piece.
bool CircleCollider2D::BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const {
    if (!std::isfinite(radius_) || radius_ < minLength) {
        error = "circle radius " + std::to_string(radius_) + " is too small to collide";
        return false;
    }
    ShapePiece2D p;
    p.kind = ShapePiece2D::Kind::Circle;
    p.radius = radius_;
    out.push_back(p);
    return true;
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    MarkDirty();
}

bool BoxCollider2D::BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const {
    if (!finite(size_) || size_.x < minLength || size_.y < minLength) {
        error = "box size " + std::to_string(size_.x) + " x " + std::to_string(size_.y) + " has a side of no length";
        return false;
    }
    Vec2 h = size_ * 0.5f;
    ShapePiece2D p;
    // Corners run counter-clockwise from the lower left: a size of (2, 1) starts at (-1, -0.5) and
    // ends at (-1, 0.5).
    p.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    out.push_back(std::move(p));
    return true;
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkDirty();
}

bool PolygonCollider2D::BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const {
    std::vector<std::vector<Vec2>> convex;
    // The vertex limit passed here is also the size of the fixed array into which the world copies
    // each polygon piece.
    if (!shape2d::SplitOutline(points_, minLength, b2_maxPolygonVertices, convex, error)) return false;
    for (auto& piece : convex) {
        ShapePiece2D p;
        p.points = std::move(piece);
        out.push_back(std::move(p));
    }
    return true;
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkDirty();
}

bool EdgeCollider2D::BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const {
    if (points_.size() < 2) {
        error = "an edge needs at least 2 points, this one has " + std::to_string(points_.size());
        return false;
    }
    // All points are checked before any piece is added, so a refused edge leaves the output
    // untouched.
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec2 a = points_[i], b = points_[i + 1];
        if (!finite(a) || !finite(b)) {
            error = "an edge point is not a finite number";
            return false;
        }
        if (Vec2::distance(a, b) < minLength) {
            error = "edge segment " + std::to_string(i) + " has zero length (points " + std::to_string(i) + " and " +
                    std::to_string(i + 1) + " repeat)";
            return false;
        }
    }
    // Each neighbouring pair makes one piece, so 4 points give 3 segments and the ends are not
    // joined.
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Edge;
        p.points = {points_[i], points_[i + 1]};
        out.push_back(std::move(p));
    }
    return true;
}

}  // namespace engine
