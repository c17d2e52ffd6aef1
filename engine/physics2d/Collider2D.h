#pragma once
// Collision shapes. A collider joins the nearest Rigidbody2D on its object or above it; without
// one it stands as a static shape of its own. Sizes and points are in the object's local units
// and follow its scale. A shape that cannot be built (zero size, a zero-length edge, a polygon
// with a repeated point) is refused: it logs an error naming the object and stays out of the
// world, and shapeError() says why.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// One convex piece of a collider in the collider object's local units.
struct ShapePiece2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners (counter-clockwise) or the two edge ends
    Vec2 center;               // circle
    float radius = 0;          // circle
};

class Collider2D : public Component {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    // A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and pushes nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    float density() const { return density_; }
    void setDensity(float d);
    float friction() const { return friction_; }
    void setFriction(float f);
    // Restitution: 0 no bounce, 1 full bounce.
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider belongs to, or null for a lone static shape.
    Rigidbody2D* attachedRigidbody() const;
    bool CompareTag(std::string_view tag) const;
    // Whether the built shape contains a point of the object's world space.
    bool OverlapPoint(Vec2 worldPoint) const;
    // Why the shape was refused; empty once it is in the world (or not yet built).
    const std::string& shapeError() const { return error_; }
    bool inWorld() const { return !fixtures_.empty(); }

    // Rebuilds the shape before the next step (after its size or points changed).
    void MarkDirty();

    // The shape as convex pieces in local units, or an error. `minLength` is the shortest length
    // (in local units) the world can tell from zero at the object's scale. Subclasses define the
    // geometry; the offset is applied by the caller.
    virtual bool BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    bool trigger_ = false;
    Vec2 offset_;
    float density_ = 1, friction_ = 0.4f, bounciness_ = 0;
    uint64_t serial_;
    std::string error_;
    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* body_ = nullptr;    // body the fixtures hang on (null: own static body)
    b2Body* ownBody_ = nullptr;      // static body of a lone collider
    Vec2 builtScale_;
    Vec2 syncedPosition_;            // lone collider: pose last given to its static body
    float syncedAngle_ = 0;
    bool dirty_ = false;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    bool BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    bool BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const override;

private:
    Vec2 size_{1, 1};
};

// A closed outline of any shape (concave too); it is split into convex pieces.
class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D> {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    bool BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of segments, collided from both sides.
class EdgeCollider2D : public Behaviour<EdgeCollider2D, Collider2D> {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    bool BuildPieces(float minLength, std::vector<ShapePiece2D>& out, std::string& error) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
