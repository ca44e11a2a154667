/*
 * Runs the content check and turns its result into console output and an exit status; the problems
 * are printed before the verdict, whichever it is.
 */
#include "app/CheckDataCommand.h"

#include <vector>

#include "content/GameContent.h"

namespace rg {

int CheckDataCommand::Run(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    const bool good = GameContent::CheckData(dataDir, problems);
    for (const std::string& p : problems) err << p << "\n";
    if (good) out << "rollgold: the data is good\n";
    return good ? 0 : 1;
}

}  // namespace rg
