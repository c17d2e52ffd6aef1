/*
 * Fetches picture bytes on a worker thread, decodes them there into a sprite and posts the outcome
 * to the main thread. The object, the worker and the posted task share one State, which can
 * therefore outlive the object. Its mutex guards the callback, which is either moved out by the
 * posted task or cleared by the destructor, so it runs at most once.
 */
#include "services/sdk/PictureDownload.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace sdk {

std::shared_ptr<engine::Sprite> PictureDownload::Decode(const std::string& bytes, int maxSide, const std::string& name,
                                                        std::string& failure) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        failure = "the picture could not be read";
        return nullptr;
    }
    // Only the two formats pictures are served in.
    SDL_Surface* raw = nullptr;
    // The format probes put the stream back where it was, so the loader still starts at the first
    // byte.
    if (IMG_isPNG(rw)) raw = IMG_LoadPNG_RW(rw);
    else if (IMG_isJPG(rw)) raw = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!raw) {
        failure = "the answer is not a PNG or JPEG picture";
        return nullptr;
    }
    // A side equal to the cap passes: with maxSide 2048, 2048 is accepted and 2049 refused.
    if (raw->w <= 0 || raw->h <= 0 || raw->w > maxSide || raw->h > maxSide) {
        failure = "the picture is larger than " + std::to_string(maxSide) + " pixels a side";
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        failure = "the picture could not be converted";
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // Rows of a surface may be padded, so pitch can exceed w * 4. Copying row by row drops the
    // padding: at w = 3, row 2 lands at byte 24 whatever the pitch.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_FreeSurface(rgba);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::make_shared<engine::Texture>(name, w, h, std::move(pixels));
    sprite->region = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    sprite->pivot = {0, 0};
    sprite->name = name;
    return sprite;
}

PictureDownload::PictureDownload(std::string url, PictureLimits limits, Done done) : state_(std::make_shared<State>()) {
    state_->done = std::move(done);
    worker_ = std::thread([state = state_, url = std::move(url), limits] {
        std::shared_ptr<engine::Sprite> sprite;
        std::string failure;
        FetchResult r = HttpsGet(url, limits.fetch, &state->cancel);
        if (r.ok()) sprite = Decode(r.body, limits.maxSide, "promo:" + url, failure);
        else failure = r.detail;
        if (state->cancel) return;
        engine::MainThread::Post([state, sprite = std::move(sprite), failure] {
            // Moved out under the lock but called after its release, so the callback may itself
            // destroy the download, whose destructor takes the same mutex.
            Done done;
            {
                std::lock_guard lock(state->mutex);
                done = std::move(state->done);
            }
            if (done) done(sprite, failure);
        });
    });
}

PictureDownload::~PictureDownload() {
    // Raised before the join, so a worker that sees it posts nothing. Clearing the callback covers
    // a task that is already queued.
    state_->cancel = true;
    {
        std::lock_guard lock(state_->mutex);
        state_->done = nullptr;
    }
    if (worker_.joinable()) worker_.join();
}

}  // namespace sdk
