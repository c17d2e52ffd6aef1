#pragma once
// Hands work from other threads to the main thread, run at a fixed point of the frame.
#include <functional>

namespace engine::MainThread {
void Post(std::function<void()> work);
void RunPending();
bool HasPending();
// Called (on the posting thread) after each Post, so a loop waiting for events wakes up.
void SetWakeHandler(void (*wake)());
bool IsMainThread();
void MarkCurrentAsMain();
}  // namespace engine::MainThread
