#pragma once
// Hands work from other threads to the main thread, run at a fixed point of the frame.
#include <functional>

namespace engine::MainThread {
void Post(std::function<void()> work);
void RunPending();
bool IsMainThread();
void MarkCurrentAsMain();
}  // namespace engine::MainThread
