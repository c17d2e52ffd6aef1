/*
 * Keeps engine objects and a Box2D world in step. Colliders wait in a dirty queue until flush
 * rebuilds their fixtures; each step then pushes transforms moved by game code into Box2D,
 * simulates, writes awake bodies back and delivers contacts. The last synced pose, stored on each
 * body and lone collider, is what tells a game-made move from one the simulation made. Contact
 * callbacks only queue events, which dispatch hands out after the step, when handlers may change
 * the world.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {
namespace {

PhysicsWorld2D* g_world = nullptr;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

float unitsOf(const GameObject& o) { return o.transform().isRect() ? Physics2D::kPixelsPerMetre : 1.f; }

// The tolerance grows with the first value: 0.0001 near zero, 0.1 at 999, so float rounding at
// large coordinates does not count as a move.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.f + std::fabs(a)); }

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Keeps the world's lifetime tied to the engine: it goes when the engine's objects go.
class PhysicsHost : public Behaviour<PhysicsHost> {
public:
    int hook = 0;

protected:
    void OnDestroy() override {
        // The hook goes before the world it steps, and only if the engine still exists to remove
        // it from.
        if (Engine::Exists()) Engine::Get().RemoveHook(hook);
        PhysicsWorld2D::Shutdown();
    }
};

// Collected as Ref so that a component destroyed by an earlier handler reads as null instead of
// dangling.
void receiversOf(GameObject* o, std::vector<Ref<Component>>& out) {
    if (!o) return;
    for (auto& c : o->components())
        if (!c->destroyed() && dynamic_cast<ContactReceiver2D*>(c.get())) out.emplace_back(c.get());
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : world_(toB2(Physics2D::gravity())) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The bodies go with the world; components that outlive it must not touch them.
    for (Rigidbody2D* b : bodies_) b->body_ = nullptr;
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
    }
    world_.SetContactListener(nullptr);
}

PhysicsWorld2D* PhysicsWorld2D::Current() { return g_world; }

PhysicsWorld2D& PhysicsWorld2D::Get() {
    if (!g_world) Install(Engine::Get());
    return *g_world;
}

void PhysicsWorld2D::Install(Engine& engine) {
    if (g_world) return;
    g_world = new PhysicsWorld2D();
    auto* host = GameObject::Create("Physics2D", engine.persistentRoot())->AddComponent<PhysicsHost>();
    host->hook = engine.AddHook(Phase::FixedStep, [] {
        if (g_world) g_world->step(Time::fixedDeltaTime());
    });
}

void PhysicsWorld2D::Shutdown() {
    delete g_world;
    g_world = nullptr;
}

void PhysicsWorld2D::addBody(Rigidbody2D* body) {
    // Colliders at or below this object may stand as static shapes or hang on a body higher up;
    // the rebuild lets them pick again.
    bodies_.push_back(body);
    markSubtreeDirty(*body->gameObject());
}

void PhysicsWorld2D::removeBody(Rigidbody2D* body) {
    std::erase(bodies_, body);
    // Its colliders lose their fixtures with the body; those still enabled find a new home.
    for (Collider2D* c : colliders_)
        if (c->body_ == body) {
            c->fixtures_.clear();
            c->body_ = nullptr;
            markDirty(c);
        }
}

void PhysicsWorld2D::addCollider(Collider2D* c) {
    colliders_.push_back(c);
    markDirty(c);
}

void PhysicsWorld2D::removeCollider(Collider2D* c) {
    // Fixtures go first, while the collider still knows which body they hang on.
    detachShapes(*c);
    std::erase(colliders_, c);
    if (c->dirty_) std::erase(dirty_, c);
    c->dirty_ = false;
}

void PhysicsWorld2D::markDirty(Collider2D* c) {
    // The flag keeps a collider in the queue at most once, however many setters run before the
    // next flush.
    if (c->dirty_) return;
    c->dirty_ = true;
    dirty_.push_back(c);
}

void PhysicsWorld2D::markSubtreeDirty(GameObject& root) {
    // Only registered colliders are queued; the others are queued by addCollider when they are
    // enabled.
    for (Collider2D* c : root.GetComponentsInChildren<Collider2D>())
        if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) markDirty(c);
}

void PhysicsWorld2D::flush() {
    while (!dirty_.empty()) {
        std::vector<Collider2D*> batch;
        // The queue is swapped out so that a mark made during a rebuild lands in a fresh list
        // instead of changing the one being walked; the outer loop then picks it up.
        batch.swap(dirty_);
        for (Collider2D* c : batch) {
            c->dirty_ = false;
            rebuild(*c);
        }
    }
}

void PhysicsWorld2D::detachShapes(Collider2D& c) {
    Rigidbody2D* rb = c.body_;
    if (c.ownBody_) {
        // Destroying the body frees its fixtures too, so only fixtures on a shared body are
        // destroyed one by one.
        world_.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    } else if (rb && rb->body_) {
        for (b2Fixture* f : c.fixtures_) rb->body_->DestroyFixture(f);
    }
    c.fixtures_.clear();
    c.body_ = nullptr;
    // The body has lost this collider's share of mass, so it is computed again from what remains.
    if (rb && rb->body_) rb->applyMass();
}

void PhysicsWorld2D::rebuild(Collider2D& c) {
    detachShapes(c);
    if (!c.isActiveAndEnabled()) return;
    Rigidbody2D* rb = c.attachedRigidbody();
    // An attached body that has no Box2D body yet cannot hold fixtures, so the collider stands
    // alone as a static shape.
    if (rb && !rb->body_) rb = nullptr;
    GameObject& anchor = rb ? *rb->gameObject() : *c.gameObject();
    float units = unitsOf(anchor);
    Vec2 scale = c.transform().lossyScale();
    c.builtScale_ = scale;
    c.error_.clear();
    auto refuse = [&](const std::string& why) {
        c.error_ = why;
        Log::error("2D collider on '" + c.gameObject()->path() + "' refused: " + why);
    };
    float smallest = std::min(std::fabs(scale.x), std::fabs(scale.y));
    if (!(smallest > 0)) {
        refuse("its object has a scale of zero");
        return;
    }
    std::vector<ShapePiece2D> pieces;
    std::string why;
    // Box2D's slop is turned into local units. At its usual 0.005 m, a world object at scale 0.5
    // gets a minimum of 0.01, and a UI object at scale 1 gets 0.96 pixels.
    if (!c.BuildPieces(b2_linearSlop * units / smallest, pieces, why)) {
        refuse(why);
        return;
    }
    // Local points -> world -> the anchor body's frame (unscaled, unrotated) in metres.
    Affine2 toWorld = c.transform().localToWorld();
    Vec2 origin = anchor.transform().position().xy();
    float angle = anchor.transform().rotationZ() * kDeg2Rad;
    // The negative angle undoes the anchor's rotation: with the anchor turned 90 degrees, a point
    // 1 above it in the world maps to (1, 0). Scale is not undone, so it is baked into the
    // fixtures.
    float cs = std::cos(-angle), sn = std::sin(-angle);
    auto map = [&](Vec2 p) {
        Vec2 w = toWorld.apply(p + c.offset_) - origin;
        return b2Vec2((cs * w.x - sn * w.y) / units, (sn * w.x + cs * w.y) / units);
    };

    b2Body* target = rb ? rb->body_ : nullptr;
    if (!target) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(origin / units);
        def.angle = angle;
        target = c.ownBody_ = world_.CreateBody(&def);
        // Recording the pose now keeps pushTransforms from seeing the new static body as moved.
        c.syncedPosition_ = origin;
        c.syncedAngle_ = anchor.transform().rotationZ();
    }
    b2FixtureDef fd;
    fd.density = c.density_;
    fd.friction = c.friction_;
    fd.restitution = c.bounciness_;
    fd.isSensor = c.trigger_;
    // This pointer is how the contact callbacks get from a fixture back to its collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const ShapePiece2D& piece : pieces) {
        switch (piece.kind) {
            case ShapePiece2D::Kind::Circle: {
                b2CircleShape s;
                s.m_p = map(piece.center);
                // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale
                // (2, -3) becomes 1.5 before conversion to metres.
                s.m_radius = piece.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)) / units;
                fd.shape = &s;
                // CreateFixture clones the shape, so a local one that dies at the end of the case
                // is enough.
                c.fixtures_.push_back(target->CreateFixture(&fd));
                break;
            }
            case ShapePiece2D::Kind::Edge: {
                b2EdgeShape s;
                s.SetTwoSided(map(piece.points[0]), map(piece.points[1]));
                fd.shape = &s;
                c.fixtures_.push_back(target->CreateFixture(&fd));
                break;
            }
            case ShapePiece2D::Kind::Polygon: {
                b2Vec2 pts[b2_maxPolygonVertices];
                int n = std::min<int>(static_cast<int>(piece.points.size()), b2_maxPolygonVertices);
                for (int i = 0; i < n; ++i) pts[i] = map(piece.points[i]);
                b2PolygonShape s;
                // Set builds a convex hull and orders it itself, so corners turned clockwise by a
                // mirrored scale are accepted.
                s.Set(pts, n);
                fd.shape = &s;
                c.fixtures_.push_back(target->CreateFixture(&fd));
                break;
            }
        }
    }
    c.body_ = rb;
    // Called once after all pieces are attached, so the mass covers the whole collider.
    if (rb) rb->applyMass();
}

void PhysicsWorld2D::pushTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        const Transform& t = rb->transform();
        Vec2 p = t.position().xy();
        float a = t.rotationZ();
        // Poses that pullTransforms wrote itself match here and are not pushed back.
        if (near(p.x, rb->syncedPosition_.x) && near(p.y, rb->syncedPosition_.y) && near(a, rb->syncedAngle_))
            continue;
        rb->body_->SetTransform(toB2(p / rb->unitsPerMetre()), a * kDeg2Rad);
        // A sleeping body would stay hanging at its new place, and pullTransforms skips sleepers.
        rb->body_->SetAwake(true);
        rb->syncedPosition_ = p;
        rb->syncedAngle_ = a;
    }
    for (Collider2D* c : colliders_) {
        if (c->fixtures_.empty() && !c->dirty_) continue;
        // Scale is baked into the fixtures, so moving the body cannot express a change and the
        // shape must be rebuilt. This covers colliders on bodies as well as lone ones.
        if (c->transform().lossyScale() != c->builtScale_) {
            markDirty(c);
            continue;
        }
        if (!c->ownBody_) continue;
        const Transform& t = c->transform();
        Vec2 p = t.position().xy();
        float a = t.rotationZ();
        if (near(p.x, c->syncedPosition_.x) && near(p.y, c->syncedPosition_.y) && near(a, c->syncedAngle_)) continue;
        c->ownBody_->SetTransform(toB2(p / unitsOf(*c->gameObject())), a * kDeg2Rad);
        c->syncedPosition_ = p;
        c->syncedAngle_ = a;
    }
    // Shapes marked in the loop above must be rebuilt before the simulation uses them.
    flush();
}

void PhysicsWorld2D::pullTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || !b->IsAwake() || b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        Vec2 p = fromB2(b->GetPosition()) * rb->unitsPerMetre();
        float a = b->GetAngle() * kRad2Deg;
        t.setPosition({p.x, p.y, t.position().z});
        Transform* parent = t.parent();
        // Box2D gives a world angle and the transform takes a local one: a body at 90 degrees
        // under a parent at 30 gets 60.
        t.setLocalRotationZ(a - (parent ? parent->rotationZ() : 0.f));
        // Read back from the transform rather than taken from Box2D, so rounding through the
        // parent chain does not look like a move next step.
        rb->syncedPosition_ = t.position().xy();
        rb->syncedAngle_ = t.rotationZ();
    }
}

void PhysicsWorld2D::step(float dt) {
    // A zero, negative or NaN step does nothing at all, so queued shapes and contacts wait for the
    // next real one.
    if (!(dt > 0)) return;
    flush();
    pushTransforms();
    world_.Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    pullTransforms();
    // Comes last because Box2D is locked while it steps, and handlers may create or destroy
    // bodies.
    dispatch();
}

bool PhysicsWorld2D::anyAwakeBody() const {
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || !b->IsAwake()) continue;
        if (b->GetType() == b2_dynamicBody) return true;
        // Kinematic bodies count only with a velocity, because one that stands still changes
        // nothing on screen.
        if (b->GetType() == b2_kinematicBody &&
            (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0))
            return true;
    }
    return false;
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || !a->gameObject() || !b->gameObject()) return false;
    return !Physics2D::GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer);
}

void PhysicsWorld2D::BeginContact(b2Contact* contact) {
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto key = std::minmax(a->serial_, b->serial_);
    // Counts touching fixture pairs per collider pair. If two pieces of one collider touch
    // another, the count goes to 1 and then 2, and only the first queues an event.
    if (++touching_[key] != 1) return;
    Pending p;
    p.begin = true;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.a = a;
    p.b = b;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    // Sensor contacts carry no manifold points, so they fall back to the midpoint between the two
    // bodies and leave the normal unset.
    if (!p.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        p.point = fromB2(wm.points[0]);
        p.normal = fromB2(wm.normal);
    } else {
        p.point = fromB2(0.5f * (ba->GetPosition() + bb->GetPosition()));
    }
    // Copied now, because by dispatch the step has changed the velocities.
    p.velocityA = fromB2(ba->GetLinearVelocity());
    p.velocityB = fromB2(bb->GetLinearVelocity());
    pending_.push_back(std::move(p));
}

void PhysicsWorld2D::EndContact(b2Contact* contact) {
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto key = std::minmax(a->serial_, b->serial_);
    auto it = touching_.find(key);
    // The mirror of the count in BeginContact: the exit is queued when the last touching piece
    // lets go. Box2D also calls this when a touching fixture is destroyed, so a rebuild can queue
    // an exit outside a step.
    if (it == touching_.end() || --it->second > 0) return;
    touching_.erase(it);
    Pending p;
    p.begin = false;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.a = a;
    p.b = b;
    pending_.push_back(std::move(p));
}

void PhysicsWorld2D::dispatch() {
    std::vector<Pending> events;
    // Handlers can cause new contact events; those collect in pending_ for the next dispatch while
    // this list stays fixed.
    events.swap(pending_);
    std::vector<Ref<Component>> receivers;
    for (const Pending& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? e.a.get() : e.b.get();
            Collider2D* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other) break;
            receivers.clear();
            Rigidbody2D* rb = self->attachedRigidbody();
            receiversOf(self->gameObject(), receivers);
            // The body's object is added only when it differs from the collider's, otherwise its
            // receivers would hear the contact twice.
            if (rb && rb->gameObject() != self->gameObject()) receiversOf(rb->gameObject(), receivers);
            Collision2D hit;
            if (!e.trigger) {
                hit.collider = self;
                hit.otherCollider = other;
                hit.rigidbody = rb;
                hit.otherRigidbody = other->attachedRigidbody();
                float units = unitsOf(rb ? *rb->gameObject() : *self->gameObject());
                // Stored points are in metres; each side gets them in its own units, so a UI
                // receiver sees pixels.
                hit.point = e.point * units;
                // Box2D's normal points from A to B, so it is flipped when B is the receiver.
                hit.normal = side == 0 ? e.normal : -e.normal;
                hit.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            }
            for (auto& r : receivers) {
                Component* comp = r.get();
                // An earlier handler may have destroyed or switched off this receiver since the
                // list was gathered.
                if (!comp || !comp->isActiveAndEnabled()) continue;
                // A handler before this one may have destroyed either collider.
                Collider2D* o = side == 0 ? e.b.get() : e.a.get();
                if (!o || (side == 0 ? e.a.get() : e.b.get()) == nullptr) break;
                auto* recv = dynamic_cast<ContactReceiver2D*>(comp);
                if (e.trigger) {
                    if (e.begin) recv->OnTriggerEnter2D(*o);
                    else recv->OnTriggerExit2D(*o);
                } else {
                    if (e.begin) recv->OnCollisionEnter2D(hit);
                    else recv->OnCollisionExit2D(hit);
                }
            }
        }
    }
}

}  // namespace engine
