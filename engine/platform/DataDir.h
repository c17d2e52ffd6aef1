#pragma once
#include <filesystem>

namespace engine {

// The per-user folder for saved data (created if needed); "./data" when the system offers none.
std::filesystem::path DefaultDataDir();

}  // namespace engine
