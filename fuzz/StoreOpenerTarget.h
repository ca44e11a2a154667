#pragma once

#include <string>
#include <vector>

#include "content/GameData.h"
#include "fuzz/FuzzTarget.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg::fuzz {

// The store opener and the start-up check of the stored state on a changed save file. An
// input is the bytes of a database file; it is changed byte-wise, or row-wise through SQLite
// (a value made NULL, binary data, an integer beyond 32 bits, an infinity, text, a row
// added under a key the game reads or removed). The seeds are real saves.
class StoreOpenerTarget : public FuzzTarget {
public:
    StoreOpenerTarget(const std::string& seedDir, const std::string& dataDir);

    std::vector<std::string> Seeds() const override { return _saves; }
    std::string Mutate(const std::string& input, Mutator& mutator) override;
    void Run(const std::string& input) override;

private:
    std::string MutateRows(const std::string& input, Mutator& mutator);

    std::vector<std::string> _saves;
    GameData _data;
    test::StoreTestDir _dir;
};

}  // namespace rg::fuzz
