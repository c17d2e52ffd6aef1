#pragma once
// The Box2D world behind Physics2D, Rigidbody2D and Collider2D (internal to engine/physics2d).
// Box2D calls back only into the queue here; notifications go out after the step.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

class Engine;

class PhysicsWorld2D : private b2ContactListener, private b2ContactFilter {
public:
    // The world, created (and hooked into the frame) on first use.
    static PhysicsWorld2D& Get();
    // The world when one exists; null during engine teardown after it was shut.
    static PhysicsWorld2D* Current();
    static void Install(Engine& engine);
    static void Shutdown();

    b2World& world() { return world_; }

    void addBody(Rigidbody2D* body);
    void removeBody(Rigidbody2D* body);
    void addCollider(Collider2D* collider);
    void removeCollider(Collider2D* collider);
    void markDirty(Collider2D* collider);
    void markSubtreeDirty(GameObject& root);
    // Builds the shapes of colliders marked dirty.
    void flush();
    void step(float dt);

    bool anyAwakeBody() const;
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

private:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    void rebuild(Collider2D& c);
    void detachShapes(Collider2D& c);
    void pushTransforms();
    void pullTransforms();
    void dispatch();

    // b2ContactListener / b2ContactFilter
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    struct Pending {
        bool begin = true, trigger = false;
        Ref<Collider2D> a, b;
        Vec2 point, normal;  // metres; normal from a to b
        Vec2 velocityA, velocityB;
    };

    b2World world_;
    std::vector<Rigidbody2D*> bodies_;      // in the order they entered the world
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> dirty_;
    std::map<std::pair<uint64_t, uint64_t>, int> touching_;  // fixture contacts per collider pair
    std::vector<Pending> pending_;
};

}  // namespace engine
