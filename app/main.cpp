#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/HeadlessRunner.h"
#include "content/GameContent.h"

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
    if (cl->checkData) {
        std::vector<std::string> problems;
        const bool good = rg::GameContent::CheckData(cl->data, problems);
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (good) std::printf("rollgold: the data is good\n");
        return good ? 0 : 1;
    }
    if (cl->headless) {
        std::vector<std::string> problems;
        auto buildList = rg::GameScenes::BuildList(cl->data, problems);
        if (!problems.empty()) {
            for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
            std::fprintf(stderr, "rollgold: the game does not start on bad data (see rollgold --check-data)\n");
            return 1;
        }
        return rg::HeadlessRunner(std::move(buildList)).Run(*cl, std::cout, std::cerr);
    }
    std::fprintf(stderr, "rollgold: the window is not built yet; use --headless --script FILE\n");
    return 1;
}
