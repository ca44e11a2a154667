#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace rg::test {

// A copy of the shipped data folder in a temporary folder of its own, removed with it. Tests
// change one file at a time to see how the loader takes a fault.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::string path() const { return _root.string(); }

    // Reads a JSON file of the copy, lets `change` edit it and writes it back.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const;
    // Replaces a file of the copy with this text.
    void Write(const std::string& file, const std::string& text) const;
    void Remove(const std::string& file) const;

private:
    std::filesystem::path _root;
};

}  // namespace rg::test
