/*
 * Turns the argument strings into a CommandLine, reading left to right. Options with a value take
 * the next argument through a shared helper, and the first mistake ends parsing with a message in
 * error. A repeated option overwrites the earlier value, and --help does not stop the reading, so
 * a later mistake is still reported.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace mentis {
namespace {
// Succeeds only if the whole string is a number that fits an int: "12" passes, while "12px", an
// empty string and an overflowing number fail.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* Usage() {
    return "usage: mentis [--headless] [--frames N] [--screenshot FILE.png] [--scene NAME]\n"
           "              [--data-dir DIR] [--size WxH] [--list-scenes]\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Steps the outer loop's index past the value, so it is not read as an option. The
            // value is taken whatever it looks like: "--scene --headless" names a scene
            // "--headless".
            return &args[++i];
        };
        if (a == "--headless") cl.headless = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--list-scenes") cl.listScenes = true;
        else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            // -1 is refused here, so "no limit" can only come from leaving the option out.
            if (!parseInt(*v, cl.frames) || cl.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto v = value("a PNG file name");
            if (!v) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return std::nullopt;
            cl.scene = *v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            cl.dataDir = *v;
        } else if (a == "--size") {
            auto v = value("a size like 540x960");
            if (!v) return std::nullopt;
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is not a whole number. The missing-x test must come first, since the substr
            // calls rely on a real position.
            size_t x = v->find('x');
            if (x == std::string::npos || !parseInt(v->substr(0, x), cl.width) ||
                !parseInt(v->substr(x + 1), cl.height) || cl.width < 64 || cl.height < 64 || cl.width > 8192 ||
                cl.height > 8192) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace mentis
