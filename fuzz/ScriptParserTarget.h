#pragma once

#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace rg::fuzz {

// The script parser on a changed script; the seeds are the scenario scripts.
class ScriptParserTarget : public FuzzTarget {
public:
    explicit ScriptParserTarget(const std::string& scriptDir);

    std::vector<std::string> Seeds() const override { return _scripts; }
    std::string Mutate(const std::string& input, Mutator& mutator) override;
    void Run(const std::string& input) override;

private:
    std::vector<std::string> _scripts;
};

}  // namespace rg::fuzz
