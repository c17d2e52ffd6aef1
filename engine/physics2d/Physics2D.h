#pragma once
// 2D physics over Box2D: one world, stepped in the fixed phase of every frame (after FixedUpdate),
// so it follows scaled game time and stops at time scale 0.
//
// Units: world objects move in world units, taken as metres. UI rectangles live in canvas pixels;
// they enter the world at kPixelsPerMetre pixels per metre, the scale at which a 1920-pixel-high
// canvas spans the 10 world units the default camera shows, so a UI body falls as fast on screen
// as a world body. Positions and points given to the physics API are in the object's own world
// space (world units or canvas pixels); velocities, forces, impulses and torques are in metres,
// kilograms and seconds (angles in degrees).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Collider2D;

class Physics2D {
public:
    static constexpr float kPixelsPerMetre = 192;
    static constexpr int kLayerCount = 32;
    static constexpr Vec2 kDefaultGravity{0, -9.81f};
    static constexpr int kVelocityIterations = 8, kPositionIterations = 3;

    // Registers the fixed-step hook. Calling it again does nothing; bodies install it themselves
    // when the runtime did not.
    static void Install(Engine& engine);

    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // Collision matrix of object layers (GameObject::layer, 0..31); every pair collides until
    // told otherwise. Triggers follow the matrix too.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Gravity and the collision matrix back to their defaults.
    static void ResetSettings();

    // True while some simulated body may still move: a dynamic body that is awake, or a kinematic
    // one with a velocity. The frame loop treats it as a change on screen.
    static bool AnyAwakeBody();
    // Bodies in the world (static bodies of lone colliders included).
    static int bodyCount();

    // Enabled colliders whose shapes contain `worldPoint` (in world units; canvas pixels for
    // colliders on UI rectangles are not mixed in unless `uiSpace`).
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, bool uiSpace = false);

    // Runs one step of `dt` seconds at once: build pending shapes, push moved transforms into
    // the world, step, write bodies back, deliver contacts. The fixed phase calls it.
    static void Step(float dt);
};

}  // namespace engine
