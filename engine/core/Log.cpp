/*
 * Sends each line to the installed sink or, without one, to the console, with info on stdout and
 * the rest on stderr. One mutex guards both the sink and the output.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine::Log {
namespace {
std::mutex g_mutex;
Sink g_sink;
}

void write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs with g_mutex held, so a sink must not log or call setSink itself.
        g_sink(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%.*s\n", tag, static_cast<int>(message.size()),
                 message.data());
}
void info(std::string_view m) { write(LogLevel::Info, m); }
void warning(std::string_view m) { write(LogLevel::Warning, m); }
void error(std::string_view m) { write(LogLevel::Error, m); }
Sink setSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}
}  // namespace engine::Log
