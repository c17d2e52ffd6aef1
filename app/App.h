#pragma once
#include "app/CommandLine.h"

namespace mentis {
// Runs the app (window or headless) until it quits or the frame count is reached.
int RunApp(const CommandLine& cl);
}  // namespace mentis
