/*
 * Parses the arguments after the program name, prints the usage for help or a mistake, and
 * otherwise returns RunApp's result as the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = mentis::ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "mentis: %s\n%s", error.c_str(), mentis::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(mentis::Usage(), stdout);
        return 0;
    }
    return mentis::RunApp(*cl);
}
