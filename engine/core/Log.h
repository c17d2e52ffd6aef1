#pragma once
// Console logging. Tests can capture lines through a sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(LogLevel level, std::string_view message);
// Replaces the console sink (nullptr restores it). Returns the previous sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink setSink(Sink sink);
}  // namespace Log

}  // namespace engine
