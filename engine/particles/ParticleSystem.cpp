/*
 * Emission and motion share one clock here. Simulate first moves and ages the living particles,
 * then walks the elapsed time through the cycle in slices, and each slice sends its due bursts and
 * its share of the steady rate through Emit to emitOne. Emission state, particles and generator
 * sit together in run_, so Play only resets that state and the next particle emitted does the
 * seeding. Drawing reads the same particles and applies the object's transform late for local
 * space, while world-space particles had it applied at birth.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr int kCircleSegments = 12;
// A looping cycle crossed more often than this in one step skips the extra bursts.
constexpr int kMaxCyclesPerStep = 8;
}  // namespace

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Play returns early while emitting, so the flag is dropped first to make a switch-on
        // restart the cycle from zero.
        run_.emitting = false;
        Play();
    }
}

void ParticleSystem::OnDisable() { StopAndClear(); }

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Play() {
    if (run_.emitting) return;
    // Seeded at the first emission, so settings made right after a switch-on still count.
    run_.seedPending = true;
    run_.time = 0;
    run_.rateCarry = 0;
    run_.emitting = true;
}

void ParticleSystem::Stop() { run_.emitting = false; }

void ParticleSystem::Clear() { run_.particles.clear(); }

float ParticleSystem::scaleFactor() const {
    if (!gameObject()) return 1;
    Vec2 s = gameObject()->transform().lossyScale();
    // Mean of the absolute axes, because a particle has a single size: a scale of (2, -4) gives 3.
    return (std::abs(s.x) + std::abs(s.y)) * 0.5f;
}

void ParticleSystem::emitOne(const Affine2& toWorld) {
    // A refused particle leaves before any draw, so hitting the cap uses up no random numbers and
    // leaves a pending seed pending.
    if (static_cast<int>(run_.particles.size()) >= maxParticles) return;
    Random& r = run_.random;
    if (run_.seedPending) {
        run_.seedPending = false;
        r.InitState(autoRandomSeed ? static_cast<int32_t>(Random::Global().NextU32()) : randomSeed);
    }
    Particle p;
    // Fixed draw order keeps a seed's particles the same whatever else changes.
    p.lifetime = std::max(r.Range(std::min(lifetimeMin, lifetimeMax), std::max(lifetimeMin, lifetimeMax)), 1e-4f);
    float speed = r.Range(speedMin, speedMax);
    // The cone is centred on the direction: 90 with a spread of 60 gives angles from 60 to 120
    // degrees.
    float angle = (direction + (r.Value() - 0.5f) * spreadAngle) * kDeg2Rad;
    float ringAngle = r.Value() * 360.f * kDeg2Rad;
    // The square root spreads points evenly over the disc. A draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    float ringRadius = emitRadius * std::sqrt(r.Value());
    p.size = r.Range(sizeMin, sizeMax) * startSizeMultiplier;
    p.color = startColor;
    Vec2 localPos{std::cos(ringAngle) * ringRadius, std::sin(ringAngle) * ringRadius};
    Vec2 localVel{std::cos(angle) * speed, std::sin(angle) * speed};
    if (simulationSpace == SimulationSpace::World) {
        p.position = toWorld.apply(localPos);
        p.velocity = toWorld.applyVector(localVel);
        // World particles keep the scale they were born with; local ones are scaled in currentSize
        // and follow later changes.
        p.size *= scaleFactor();
    } else {
        p.position = localPos;
        p.velocity = localVel;
    }
    run_.particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    Affine2 m = gameObject() ? gameObject()->transform().localToWorld() : Affine2{};
    for (int i = 0; i < count; ++i) emitOne(m);
}

void ParticleSystem::emitBursts(float from, float to) {
    // The half-open window lets consecutive slices share a boundary without firing twice: with
    // slices 0 to 0.4 and 0.4 to 1, a burst at 0.4 belongs to the second.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    auto& ps = run_.particles;
    for (Particle& p : ps) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission so that their places count as free under maxParticles.
    std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!run_.emitting) return;
    const float cycle = std::max(duration, 1e-3f);
    float t0 = run_.time, remaining = dt;
    int cycles = 0;
    while (true) {
        float end = std::min(t0 + remaining, cycle);
        if (end <= t0) {  // no time passes: nothing is due
            run_.time = t0;
            break;
        }
        emitBursts(t0, end);
        // The fraction is carried over: 10 per second over 0.25 s gives 2.5, so 2 are emitted and
        // 0.5 stays; the next equal step reaches 3.
        run_.rateCarry += rateOverTime * (end - t0);
        int n = static_cast<int>(run_.rateCarry);
        run_.rateCarry -= n;
        Emit(n);
        remaining -= end - t0;
        if (end < cycle) {
            run_.time = end;
            break;
        }
        if (!looping) {
            run_.time = cycle;
            run_.emitting = false;
            break;
        }
        t0 = 0;
        // With a cycle of 1 s, a step of 20.5 s from time 0 runs 8 full cycles, then 12.5 s is cut
        // to 0.5 s and the loop ends at time 0.5.
        if (++cycles >= kMaxCyclesPerStep) remaining = std::fmod(remaining, cycle);
    }
}

Vec2 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World || !gameObject()) return p.position;
    return gameObject()->transform().localToWorld().apply(p.position);
}

float ParticleSystem::currentSize(const Particle& p) const {
    float k = sizeOverLife.empty() ? 1.f : sizeOverLife.Evaluate(p.age / p.lifetime);
    float s = p.size * k;
    return simulationSpace == SimulationSpace::Local ? s * scaleFactor() : s;
}

Color ParticleSystem::currentColor(const Particle& p) const {
    return p.color * Color::lerp(colorOverLifeStart, colorOverLifeEnd, clamp01(p.age / p.lifetime));
}

void ParticleSystem::draw(Renderer& renderer, const std::function<Vec2(Vec2)>& toLogical, float unitScale) const {
    auto& v = run_.verts;
    auto& idx = run_.indices;
    v.clear();
    idx.clear();
    const Affine2 m = gameObject() ? gameObject()->transform().localToWorld() : Affine2{};
    const bool local = simulationSpace == SimulationSpace::Local;
    for (const Particle& p : run_.particles) {
        Color c = currentColor(p);
        if (c.a <= 0) continue;
        Vec2 center = toLogical(local ? m.apply(p.position) : p.position);
        float r = currentSize(p) * unitScale * 0.5f;
        if (r <= 0) continue;
        // Indices are relative to the whole batch, so each particle offsets its own by the
        // vertices already written.
        int base = static_cast<int>(v.size());
        if (sprite) {
            // Logical space is y down: the sprite's bottom is at +r.
            v.push_back({{center.x - r, center.y + r}, c, {0, 0}});
            v.push_back({{center.x - r, center.y - r}, c, {0, 1}});
            v.push_back({{center.x + r, center.y - r}, c, {1, 1}});
            v.push_back({{center.x + r, center.y + r}, c, {1, 0}});
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        } else {
            v.push_back({center, c, {0.5f, 0.5f}});
            for (int s = 0; s < kCircleSegments; ++s) {
                float a = s * (360.f / kCircleSegments) * kDeg2Rad;
                v.push_back({{center.x + std::cos(a) * r, center.y + std::sin(a) * r}, c, {0.5f, 0.5f}});
            }
            for (int s = 0; s < kCircleSegments; ++s) {
                idx.push_back(base);
                idx.push_back(base + 1 + s);
                // The modulo closes the fan: the last of the 12 triangles joins rim vertex 12 back
                // to rim vertex 1.
                idx.push_back(base + 1 + (s + 1) % kCircleSegments);
            }
        }
    }
    if (!idx.empty()) renderer.drawTriangles(sprite.get(), v, idx);
}

}  // namespace engine
