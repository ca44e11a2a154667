#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/window/WindowMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = rg::CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "rollgold: %s\nTry 'rollgold --help'.\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(rg::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("rollgold %s\n", ROLLGOLD_VERSION);
        return 0;
    }
    if (cl->headless) {
        std::fprintf(stderr, "rollgold: the headless runner is not built yet; see --help\n");
        return 1;
    }
    return rg::RunWindow(*cl);
}
