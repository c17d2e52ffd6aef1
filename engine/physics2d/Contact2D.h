#pragma once
// Contact notifications. A component that also derives from ContactReceiver2D hears the contacts
// of the colliders on its object (and, on a body's object, of every collider of that body).
// They arrive after the physics step that found them, on the main thread, once per pair of
// colliders however many pieces touch; handlers may create and destroy objects and bodies.
// A notification whose other collider was destroyed before delivery is dropped.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;       // the receiver's own collider
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;     // null for a lone static collider
    Rigidbody2D* otherRigidbody = nullptr;
    Vec2 point;             // first contact point, in the receiver's world space
    Vec2 normal;            // from the receiver towards the other collider
    Vec2 relativeVelocity;  // other's velocity minus own, metres per second, when they met
    GameObject* otherObject() const;
};

class ContactReceiver2D {
public:
    virtual ~ContactReceiver2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine
