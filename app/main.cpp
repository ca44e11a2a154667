/*
 * Reads the command line, picks one mode and returns that mode's exit status. The tests run in
 * order of precedence: help, version, data check, simulation, headless run, and the window when
 * none of these was asked for. Only the simulation and the headless run have their scene list
 * built here.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckDataCommand.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/HeadlessRunner.h"
#include "app/Simulator.h"
#include "app/window/WindowMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = rg::CommandLine::Parse(args, error);
    // Unusable arguments give status 2, which scripts can tell from the 1 returned for bad data.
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
    if (cl->checkData) return rg::CheckDataCommand::Run(cl->data, std::cout, std::cerr);
    if (cl->simulate || cl->headless) {
        std::vector<std::string> problems;
        auto buildList = rg::GameScenes::BuildList(cl->data, problems);
        // All problems are printed before giving up, so one run shows the full list.
        if (!problems.empty()) {
            for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
            std::fprintf(stderr, "rollgold: the game does not start on bad data (see rollgold --check-data)\n");
            return 1;
        }
        // Simulation wins if both modes are set. The list is moved into whichever runs, and each
        // branch returns, so it is never used again.
        if (cl->simulate)
            return rg::Simulator::Run(*cl, std::move(buildList), std::cout, std::cerr, ::isatty(STDERR_FILENO));
        return rg::HeadlessRunner(std::move(buildList)).Run(*cl, std::cout, std::cerr);
    }
    return rg::RunWindow(*cl);
}
