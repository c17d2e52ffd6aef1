#pragma once
// The app's command line: mentis [--headless] [--frames N] [--screenshot FILE.png]
//                                [--scene NAME] [--data-dir DIR] [--size WxH]
#include <optional>
#include <string>
#include <vector>

namespace mentis {

struct CommandLine {
    bool headless = false;
    int frames = -1;  // -1: run until the window closes (headless: a default count)
    std::string screenshot;
    std::string scene;
    std::string dataDir;
    int width = 540, height = 960;  // portrait phone proportions
    bool listScenes = false;
    bool help = false;
};

// Returns the parsed line, or nullopt with `error` set to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace mentis
