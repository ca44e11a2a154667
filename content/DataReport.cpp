/*
 * Keeps a set of the places already reported and appends a line to the caller's vector only for a
 * new one.
 */
#include "content/DataReport.h"

namespace rg {

namespace {
// The line break keeps file and path apart, so that two different pairs do not join into the same
// key.
std::string KeyOf(const std::string& file, const std::string& path) {
    return file + '\n' + path;
}
}  // namespace

void DataReport::Error(const std::string& file, const std::string& path, const std::string& message) {
    if (!_seen.insert(KeyOf(file, path)).second) return;
    ++_count;
    _errors.push_back(path.empty() ? file + ": " + message : file + ": " + path + ": " + message);
}

bool DataReport::Reported(const std::string& file, const std::string& path) const {
    return _seen.count(KeyOf(file, path)) > 0;
}

}  // namespace rg
