/*
 * Front door to the physics world. Gravity and the layer matrix live here, outside the world, so
 * they can be set before it exists and survive its shutdown; queries then report nothing, while
 * Step creates the world.
 */
#include "engine/physics2d/Physics2D.h"

#include <bitset>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {
namespace {

Vec2 g_gravity = Physics2D::kDefaultGravity;
std::bitset<Physics2D::kLayerCount * Physics2D::kLayerCount> g_ignored;

bool validLayer(int l) { return l >= 0 && l < Physics2D::kLayerCount; }

}  // namespace

void Physics2D::Install(Engine& engine) { PhysicsWorld2D::Install(engine); }

Vec2 Physics2D::gravity() { return g_gravity; }

void Physics2D::setGravity(Vec2 g) {
    g_gravity = g;
    // Only a live world needs telling, since a new one reads the stored gravity in its
    // constructor.
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->world().SetGravity({g.x, g.y});
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    // Both orders are stored so lookups need no sorting: layers 2 and 5 set bits 69 and 162.
    g_ignored[a * kLayerCount + b] = ignore;
    g_ignored[b * kLayerCount + a] = ignore;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!validLayer(a) || !validLayer(b)) return false;
    return g_ignored[a * kLayerCount + b];
}

void Physics2D::ResetSettings() {
    g_ignored.reset();
    setGravity(kDefaultGravity);
}

bool Physics2D::AnyAwakeBody() {
    PhysicsWorld2D* w = PhysicsWorld2D::Current();
    return w && w->anyAwakeBody();
}

int Physics2D::bodyCount() {
    PhysicsWorld2D* w = PhysicsWorld2D::Current();
    return w ? w->world().GetBodyCount() : 0;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, bool uiSpace) {
    std::vector<Collider2D*> out;
    PhysicsWorld2D* w = PhysicsWorld2D::Current();
    if (!w) return out;
    // Builds queued shapes first, so a collider enabled or changed just now is tested with its
    // current shape.
    w->flush();
    for (Collider2D* c : w->colliders()) {
        const GameObject* anchor = c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject();
        if (anchor->transform().isRect() == uiSpace && c->OverlapPoint(point)) out.push_back(c);
    }
    return out;
}

void Physics2D::Step(float dt) { PhysicsWorld2D::Get().step(dt); }

}  // namespace engine
