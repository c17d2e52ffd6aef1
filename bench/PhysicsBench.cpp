/*
 * Drops a grid of mixed boxes and circles between a floor and two side walls, lets them settle,
 * then averages process CPU time over the measured steps. Everything hangs under one root, so
 * destroying that root removes the whole pile.
 */
#include "bench/PhysicsBench.h"

#include "bench/CpuClock.h"

#include <time.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

using namespace engine;

namespace bench {
// Divides by steps, so it must be above zero.
double PhysicsPileStepMs(int bodies, int steps) {
    auto* root = GameObject::Create("PhysicsBench");
    auto wall = [root](Vec2 at, Vec2 size) {
        auto* o = GameObject::Create("Wall", root);
        o->transform().setPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->setSize(size);
    };
    wall({0, -1}, {22, 2});
    wall({-11, 15}, {2, 34});
    wall({11, 15}, {2, 34});
    // The fixed seed repeats the same sizes and velocities on each call.
    Random rng(7);
    for (int i = 0; i < bodies; ++i) {
        auto* o = GameObject::Create("Body" + std::to_string(i), root);
        // Rows of 25 at 0.8 spacing, wider than the largest body (a circle 0.76 across), so
        // neighbours start apart.
        o->transform().setPosition({-9.5f + (i % 25) * 0.8f, 1 + (i / 25) * 0.8f, 0});
        o->AddComponent<Rigidbody2D>()->setVelocity({rng.Range(-2.f, 2.f), rng.Range(-2.f, 2.f)});
        if (i % 2) o->AddComponent<CircleCollider2D>()->setRadius(rng.Range(0.25f, 0.38f));
        else o->AddComponent<BoxCollider2D>()->setSize({rng.Range(0.4f, 0.7f), rng.Range(0.4f, 0.7f)});
    }
    for (int i = 0; i < 60; ++i) Physics2D::Step(0.02f);  // let the pile form: everything touches
    double t0 = cpuNow();
    for (int i = 0; i < steps; ++i) Physics2D::Step(0.02f);
    double ms = (cpuNow() - t0) / steps * 1000.0;
    GameObject::Destroy(root);
    return ms;
}

}  // namespace bench
