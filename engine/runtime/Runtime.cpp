#include "engine/runtime/Runtime.h"

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/world/WorldRenderer.h"

namespace engine {

Color Runtime::clearColor = Color::rgba8(24, 28, 40);

namespace {
// Asked every frame and at every wait: the live list answers without walking the scene.
bool AnyParticlesAlive() {
    for (const ParticleSystem* ps : ParticleSystem::Instances())
        if (ParticleSystem::Present(ps) && ps->isAlive()) return true;
    return false;
}

// Particles inside a canvas draw over the UI, in canvas units (y up).
void drawUiParticles(Engine& engine) {
    Renderer* r = Renderer::Get();
    if (!r || !AnyParticlesAlive()) return;
    float h = r->logicalSize().y;
    for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>())
        if (ps->isAlive() && ps->gameObject()->GetComponentInParent<Canvas>())
            ps->draw(*r, [h](Vec2 w) { return Vec2{w.x, h - w.y}; }, 1.f);
}
}  // namespace

Runtime::Runtime(Engine& engine, const std::filesystem::path&) : engine_(engine) {
    // The frame is cleared first in the draw phase; world and UI draw after it.
    drawHook_ = engine_.AddHook(
        Phase::Draw,
        [] {
            if (Renderer* r = Renderer::Get()) r->beginFrame(clearColor);
        },
        -1000);
    WorldRenderer::Install(engine_);
    UISystem::Install(engine_);
    AnimSystem::Install(engine_);
    Physics2D::Install(engine_);
    particleHook_ = engine_.AddHook(Phase::Draw, [this] { drawUiParticles(engine_); }, UISystem::kDrawOrder + 500);
    particleDue_ = engine_.AddDueSource([this] {
        if (AnyParticlesAlive()) return 0.0;
        // A body still moving needs its steps.
        return Physics2D::AnyAwakeBody() ? 0.0 : Engine::kNothingDue;
    });
    AudioDevice::Open();
    // Nothing sounds while the app is minimised or in the background.
    pauseListener_ = Application::addPauseListener([](bool paused) { AudioDevice::SetAppPaused(paused); });
}

Runtime::~Runtime() {
    engine_.RemoveHook(drawHook_);
    engine_.RemoveHook(particleHook_);
    engine_.RemoveDueSource(particleDue_);
    Application::removePauseListener(pauseListener_);
    AudioDevice::SetAppPaused(false);
}

void Runtime::BeginFrame() {}

bool Runtime::EndFrame() {
    Renderer* r = Renderer::Get();
    return r && r->endFrame();
}

}  // namespace engine
