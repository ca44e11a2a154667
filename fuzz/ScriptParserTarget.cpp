/*
 * Feeds changed script texts to ScriptParser, keeping the loaded scripts in memory as both seeds
 * and splice sources.
 */
#include "fuzz/ScriptParserTarget.h"

#include "app/ScriptParser.h"
#include "fuzz/Mutator.h"

namespace rg::fuzz {

ScriptParserTarget::ScriptParserTarget(const std::string& scriptDir) : _scripts(ReadAll(scriptDir, ".rgs")) {}

std::string ScriptParserTarget::Mutate(const std::string& input, Mutator& mutator) {
    // Splices between scripts mix their commands and arguments.
    return mutator.Bytes(input, _scripts);
}

void ScriptParserTarget::Run(const std::string& input) {
    // Filled for the parser's sake and not read: a rejected script is an ordinary outcome here.
    std::string error;
    (void)ScriptParser::Parse(input, "fuzz.rgs", error);
}

}  // namespace rg::fuzz
