#pragma once
// A picture fetched from an https address and decoded on a worker thread, with a time, size and
// pixel cap; the result is handed to the main thread. Destroying the download cancels it: its
// callback never runs after that.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/sdk/HttpsFetch.h"

namespace engine {
struct Sprite;
}

namespace sdk {

struct PictureLimits {
    FetchLimits fetch{5, 512 * 1024};
    int maxSide = 2048;  // pixels, either side
};

class PictureDownload {
public:
    // `done` runs on the main thread with the sprite (whole picture, pivot at its lower-left
    // corner), or with null and why it failed.
    using Done = std::function<void(std::shared_ptr<engine::Sprite> sprite, const std::string& failure)>;

    PictureDownload(std::string url, PictureLimits limits, Done done);
    ~PictureDownload();
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    // Decodes PNG or JPEG bytes; null (and `failure` set) when they are not a picture within the cap.
    static std::shared_ptr<engine::Sprite> Decode(const std::string& bytes, int maxSide, const std::string& name,
                                                  std::string& failure);

private:
    struct State {
        std::atomic<bool> cancel{false};
        std::mutex mutex;
        Done done;  // cleared on cancel
    };
    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace sdk
