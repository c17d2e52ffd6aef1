/*
 * Gives each physics test its own engine with the 2D world installed, helpers that build bodies,
 * and a component that records contact notifications. Physics settings outlive an engine, so they
 * are reset before it is built and again after it is destroyed; a changed gravity or layer matrix
 * cannot reach the next test.
 */
#pragma once
// An engine with the 2D world installed and one fixed step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace physics_test {
using namespace engine;

constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics2D::ResetSettings();
        engine_ = std::make_unique<Engine>();
        Physics2D::Install(*engine_);
    }
    void TearDown() override {
        // The engine goes first, so its world is torn down before the settings change.
        engine_.reset();
        Physics2D::ResetSettings();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_->Tick(kStep);
    }
    // The body gets no collider, so it passes through everything until the caller adds one.
    static GameObject* Body(const std::string& name, Vec2 at, BodyType2D type = BodyType2D::Dynamic) {
        auto* o = GameObject::Create(name);
        o->transform().setPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>()->setBodyType(type);
        return o;
    }
    // Without a Rigidbody2D the ground stays static. The box is 1 high and centred on y, so its
    // top is at y + 0.5.
    static GameObject* Ground(float y = 0, float width = 40) {
        auto* o = GameObject::Create("Ground");
        o->transform().setPosition({0, y, 0});
        o->AddComponent<BoxCollider2D>()->setSize({width, 1});
        return o;
    }
    std::unique_ptr<Engine> engine_;
};

// Counts what reaches an object, by kind and by the other object's name.
class ContactLog : public Behaviour<ContactLog>, public ContactReceiver2D {
public:
    std::vector<std::string> events;
    // The name is copied into the entry, which therefore stays readable after the other object is
    // destroyed.
    void OnTriggerEnter2D(Collider2D& o) override { events.push_back("trigger-enter " + o.gameObject()->name()); }
    void OnTriggerExit2D(Collider2D& o) override { events.push_back("trigger-exit " + o.gameObject()->name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("collision-enter " + c.otherObject()->name());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        events.push_back("collision-exit " + c.otherObject()->name());
    }
};

}  // namespace physics_test
