#pragma once

#include <ostream>
#include <string>

namespace rg {

// rollgold --check-data: checks every data file and prints each problem, one a line.
class CheckDataCommand {
public:
    // The problems go to `err`, a line saying the data is good to `out`; the exit status is 0
    // on good data and 1 otherwise. An empty dataDir is the default data folder.
    static int Run(const std::string& dataDir, std::ostream& out, std::ostream& err);
};

}  // namespace rg
