#pragma once
// Figures of the service layer: time from creating it to active remote values (shipped source) and
// to the ad manager's network choice, and the CPU an idle frame costs with and without the layer.
#include <filesystem>

namespace bench {
void PrintServiceFigures(const std::filesystem::path& dataDir, int frames);
}
