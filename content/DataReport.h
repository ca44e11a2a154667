#pragma once

#include <set>
#include <string>
#include <vector>

namespace rg {

// Collects the problems found in the data files: one line per problem, naming the file, the
// field and what was expected ("levels/level1.json: board.columns: expected an integer, found
// a string"). A field is reported at most once, so a missing object does not also report
// every field below it.
class DataReport {
public:
    explicit DataReport(std::vector<std::string>& errors) : _errors(errors) {}

    // Adds "file: path: message" unless that file and path were reported already. An empty
    // path reports the file as a whole ("file: message").
    void Error(const std::string& file, const std::string& path, const std::string& message);
    // Whether anything was reported for that file and path.
    bool Reported(const std::string& file, const std::string& path) const;

    int count() const { return _count; }

private:
    std::vector<std::string>& _errors;
    std::set<std::string> _seen;
    int _count = 0;
};

}  // namespace rg
