#pragma once
// A body in the 2D world. Colliders on its object and on its descendants (down to the next body)
// make up its shape. The body follows its transform when code moves it and writes its motion back
// after every step. It lives while its object is active in the hierarchy: deactivating or
// destroying the object takes it out of the world (a body put back starts at rest).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

enum class BodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next step (velocity change = force × step / mass).
// Impulse: changes the velocity at once (velocity change = impulse / mass).
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    BodyType2D bodyType() const { return type_; }
    void setBodyType(BodyType2D type);
    // A body that is not simulated stays out of the world (no motion, no contacts) but keeps its
    // settings; simulating it again starts it where its transform stands.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Mass in kilograms: 1 by default whatever the shape; with auto mass it comes from the
    // colliders' density and area.
    float mass() const;
    void setMass(float kg);
    bool useAutoMass() const { return autoMass_; }
    void setUseAutoMass(bool on);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float d);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float d);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);
    // Continuous collision for fast bodies.
    bool bullet() const { return bullet_; }
    void setBullet(bool on);

    // Metres per second, and degrees per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float speed() const { return velocity().length(); }

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // `point` in the object's world space (world units, or canvas pixels on a UI rectangle).
    void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // The Box2D body while the component is in the world (null otherwise).
    b2Body* body() const { return body_; }
    // Canvas pixels or world units per metre for this body's object.
    float unitsPerMetre() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    void createBody();
    void destroyBody();
    void applyMass();

    BodyType2D type_ = BodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1, mass_ = 1, linearDamping_ = 0, angularDamping_ = 0.05f;
    bool autoMass_ = false, fixedRotation_ = false, bullet_ = false;
    b2Body* body_ = nullptr;
    // Pose last exchanged with the world, in object units; a transform that differs was moved by
    // code and the body is carried there before the next step.
    Vec2 syncedPosition_;
    float syncedAngle_ = 0;
};

}  // namespace engine
