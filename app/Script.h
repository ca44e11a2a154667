#pragma once

#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace rg {

// A parsed automation script: its commands in order and the file they came from.
struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

}  // namespace rg
