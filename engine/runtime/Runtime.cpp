#include "engine/runtime/Runtime.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

Color Runtime::clearColor = Color::rgba8(24, 28, 40);

Runtime::Runtime(Engine& engine, const std::filesystem::path&) : engine_(engine) {
    // The frame is cleared first in the draw phase; world and UI draw after it.
    drawHook_ = engine_.AddHook(
        Phase::Draw,
        [] {
            if (Renderer* r = Renderer::Get()) r->beginFrame(clearColor);
        },
        -1000);
}

Runtime::~Runtime() { engine_.RemoveHook(drawHook_); }

void Runtime::BeginFrame() {}

void Runtime::EndFrame() {
    if (Renderer* r = Renderer::Get()) r->endFrame();
}

}  // namespace engine
