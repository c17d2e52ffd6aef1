#pragma once
// SDK callbacks of the AdMob back-end: the SDK may call them on any thread, so each one only hands
// its arguments to the main thread, where the work runs while the back-end's token is alive and
// is dropped, with what it carries, once the back-end is gone.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/MainThread.h"
#include "services/sdk/admob/AdmobSdk.h"

namespace Corvane::admobcb {

template <class... Args, class Work>
std::function<void(Args...)> OnMain(const std::shared_ptr<char>& alive, Work work) {
    std::weak_ptr<char> token = alive;
    return [token, work = std::move(work)](Args... args) {
        engine::MainThread::Post([token, work, ... kept = std::decay_t<Args>(args)]() mutable {
            if (!token.expired()) work(std::move(kept)...);
        });
    };
}

// A load result carries the one ad object; it travels in a shared box because queued work must be
// copyable, and is released with the box when the back-end does not take it.
inline sdk::admob::FullScreenLoadCallback LoadResultOnMain(
    const std::shared_ptr<char>& alive,
    std::function<void(std::unique_ptr<sdk::admob::FullScreenAd>, std::optional<sdk::admob::SdkError>)> work) {
    std::weak_ptr<char> token = alive;
    return [token, work = std::move(work)](std::unique_ptr<sdk::admob::FullScreenAd> ad,
                                           std::optional<sdk::admob::SdkError> error) {
        auto box = std::make_shared<std::unique_ptr<sdk::admob::FullScreenAd>>(std::move(ad));
        engine::MainThread::Post([token, work, box, error]() {
            if (!token.expired()) work(std::move(*box), error);
        });
    };
}

}  // namespace Corvane::admobcb
