#pragma once
// 2D particle emitter: bursts and a steady rate, lifetimes, speeds in a cone, gravity,
// size and colour over life. It simulates on its own seeded generator, so the same
// settings and frame deltas give the same particles. Updated in Update on scaled time.
//
// Units are those of the simulation space: world space (particles stay where they were
// emitted when the emitter moves) or the emitter's local space (they move with it). For
// a UI emitter inside a canvas, world space is canvas units.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Sprite;

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
};

struct Particle {
    Vec2 position;  // simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;  // diameter at birth
    Color color;     // start colour
};

enum class SimulationSpace : uint8_t { World, Local };

class ParticleSystem : public Behaviour<ParticleSystem>, public LiveInstances<ParticleSystem> {
public:
    // Copies (template instances) take the settings and start with no particles.

    // --- emission ---
    float duration = 1;     // length of one cycle
    bool looping = false;
    bool playOnAwake = true;  // plays whenever the object is switched on
    float rateOverTime = 0;   // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float emitRadius = 0;  // emits from a disc of this radius (local units) around the emitter

    // --- start values (drawn per particle between min and max) ---
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 1;
    float direction = 90;     // degrees in the emitter's space, 90 = up
    float spreadAngle = 360;  // full width of the emission cone in degrees
    float sizeMin = 1, sizeMax = 1;
    float startSizeMultiplier = 1;  // "start scale" set from code
    Color startColor = Color::white();

    // --- over life ---
    Vec2 gravity;  // acceleration in simulation units per second squared
    // Size multiplier over normalized age (0 birth, 1 death); empty = 1.
    Curve sizeOverLife;
    void setSizeOverLife(float start, float end) { sizeOverLife = Curve::Linear(0, start, 1, end); }
    // Colour multiplier over normalized age, from start to end (alpha included).
    Color colorOverLifeStart = Color::white();
    Color colorOverLifeEnd = Color::white();

    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;
    int32_t randomSeed = 0;
    // Draws a new seed from the shared generator on each play instead of `randomSeed`.
    bool autoRandomSeed = false;
    std::shared_ptr<Sprite> sprite;  // null: solid circles

    // --- control ---
    // Starts a cycle (no effect while emitting). Living particles are kept.
    void Play();
    // Stops emitting; living particles play out.
    void Stop();
    void Clear();
    void StopAndClear() {
        Stop();
        Clear();
    }
    void Emit(int count);
    // Advances by `dt` seconds (what Update does each frame).
    void Simulate(float dt);

    bool isPlaying() const { return run_.emitting; }
    // Emitting, or particles still alive.
    bool isAlive() const { return run_.emitting || !run_.particles.empty(); }
    int particleCount() const { return static_cast<int>(run_.particles.size()); }
    const std::vector<Particle>& particles() const { return run_.particles; }
    float cycleTime() const { return run_.time; }

    // Where a particle is in world space, and its current diameter and colour.
    Vec2 worldPosition(const Particle& p) const;
    float currentSize(const Particle& p) const;
    Color currentColor(const Particle& p) const;

    // Batches every particle into one triangle list: sprite quads, or solid circles.
    // `toLogical` maps world points to renderer logical pixels; `unitScale` is logical
    // pixels per world unit (for sizes).
    void draw(Renderer& renderer, const std::function<Vec2(Vec2 world)>& toLogical, float unitScale) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void emitOne(const Affine2& toWorld);
    void emitBursts(float from, float to);  // bursts with time in [from, to)
    float scaleFactor() const;

    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) = delete;
        std::vector<Particle> particles;
        Random random;
        float time = 0;
        float rateCarry = 0;
        bool emitting = false;
        bool seedPending = true;
        std::vector<Vertex> verts;  // draw scratch
        std::vector<int> indices;
    };
    mutable Runtime run_;
};

}  // namespace engine
