/*
 * Keeps body settings in the component and mirrors them onto a Box2D body that exists from
 * OnEnable to OnDisable. Most setters store the value first and pass it on only if there is a
 * body, so settings made earlier reach createBody. Velocity, forces and sleep have no stored
 * field, so setting them without a body has no effect. Calls that depend on mass first build
 * waiting shapes through the world's flush.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {
namespace {

b2BodyType toB2(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Mass-dependent calls need the shapes that are still waiting to be built.
void flushPending() {
    // Current() rather than Get(), so asking for a mass during teardown does not bring a world
    // back to life.
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->flush();
}

}  // namespace

// A copy is a new body: it enters the world when its object is enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Behaviour(o), type_(o.type_), simulated_(o.simulated_), gravityScale_(o.gravityScale_), mass_(o.mass_),
      linearDamping_(o.linearDamping_), angularDamping_(o.angularDamping_), autoMass_(o.autoMass_),
      fixedRotation_(o.fixedRotation_), bullet_(o.bullet_) {}

Rigidbody2D::~Rigidbody2D() = default;

float Rigidbody2D::unitsPerMetre() const {
    return gameObject() && gameObject()->transform().isRect() ? Physics2D::kPixelsPerMetre : 1.f;
}

void Rigidbody2D::OnEnable() {
    createBody();
    PhysicsWorld2D::Get().addBody(this);
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld2D* w = PhysicsWorld2D::Current();
    // With the world gone its bodies are gone too, so the pointer is dropped without touching what
    // it pointed to.
    if (!w) {
        body_ = nullptr;
        return;
    }
    // The world lets go of the component while body_ is still set; destroyBody clears it
    // afterwards.
    w->removeBody(this);
    destroyBody();
}

void Rigidbody2D::createBody() {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    const Transform& t = transform();
    b2BodyDef def;
    def.type = toB2(type_);
    Vec2 p = t.position().xy();
    // Box2D works in metres and radians, the transform in object units and degrees.
    def.position = {p.x / unitsPerMetre(), p.y / unitsPerMetre()};
    def.angle = t.rotationZ() * kDeg2Rad;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.fixedRotation = fixedRotation_;
    def.bullet = bullet_;
    def.enabled = simulated_;
    // Leads from a Box2D body back to its component. It is a raw address, so the body must not
    // outlive this object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.world().CreateBody(&def);
    // Stored in object units, not metres, so a fresh body does not look as if code had moved its
    // transform.
    syncedPosition_ = p;
    syncedAngle_ = t.rotationZ();
    applyMass();
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->world().DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Brings back the mass that follows from the shapes' density. Auto mass stops there; a chosen
    // mass takes its centre and inertia from it.
    body_->ResetMassData();
    if (autoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D turns a mass of zero or less into 1 kg; the floor makes setMass(0) give 0.0001 kg
    // instead.
    float m = mass_ > 1e-4f ? mass_ : 1e-4f;
    b2MassData fixed;
    fixed.mass = m;
    fixed.center = md.center;
    // Keep the shape's distribution of mass, scaled to the chosen mass.
    float r2 = b2Dot(md.center, md.center);
    // Box2D wants inertia about the body origin, so the centre's share is taken off, the rest
    // scaled, and the share added back for the new mass. With shape mass 2, I 5, r2 1 and m 4: (5
    // - 2) * 2 + 4 = 10. A body without shapes gets 0 and torque does not turn it.
    fixed.I = md.mass > 0 && md.I > 0 ? (md.I - md.mass * r2) * (m / md.mass) + m * r2 : 0.f;
    body_->SetMassData(&fixed);
}

void Rigidbody2D::setBodyType(BodyType2D type) {
    type_ = type;
    if (!body_) return;
    // SetType recomputes mass from the shapes, so a chosen mass has to be applied again after it.
    body_->SetType(toB2(type));
    applyMass();
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    if (body_) body_->SetEnabled(on);
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

float Rigidbody2D::mass() const {
    flushPending();
    // Static and kinematic bodies have no mass in Box2D, so they report the stored setting.
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float kg) {
    mass_ = kg;
    autoMass_ = false;
    applyMass();
}

void Rigidbody2D::setUseAutoMass(bool on) {
    autoMass_ = on;
    flushPending();
    applyMass();
}

void Rigidbody2D::setLinearDamping(float d) {
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDamping(float d) {
    angularDamping_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::setFixedRotation(bool on) {
    fixedRotation_ = on;
    if (body_) body_->SetFixedRotation(on);
}

void Rigidbody2D::setBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.f; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    flushPending();
    // Checked after the flush, which only matters for mass. The true passed below wakes a sleeping
    // body, which would otherwise ignore the push.
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 point, ForceMode2D mode) {
    flushPending();
    if (!body_) return;
    // Only the point is converted to metres; the force is passed as given. At 100 units per metre,
    // x = 250 would become 2.5.
    float u = unitsPerMetre();
    b2Vec2 p{point.x / u, point.y / u};
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse({f.x, f.y}, p, true);
    else body_->ApplyForce({f.x, f.y}, p, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    flushPending();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    // Putting a Box2D body to sleep also zeroes its velocity and any force gathered for the next
    // step.
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
