/*
 * Copies SDL's per-user path before freeing its buffer, or warns and falls back to a relative
 * folder.
 */
#include "engine/platform/DataDir.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

std::filesystem::path DefaultDataDir() {
    if (char* p = SDL_GetPrefPath("Mentis", "Mentis")) {
        std::filesystem::path dir(p);
        SDL_free(p);
        // "a/b/" has an empty filename, so parent_path gives "a/b".
        if (!dir.has_filename()) dir = dir.parent_path();  // SDL ends it with a slash
        return dir;
    }
    Log::warning(std::string("DataDir: no per-user data folder (") + SDL_GetError() + "); using ./data");
    return std::filesystem::path(".") / "data";
}

}  // namespace engine
