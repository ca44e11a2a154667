#include "tests/content/DataFolder.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "content/GameContent.h"

namespace rg::test {

namespace fs = std::filesystem;

DataFolder::DataFolder() {
    // Test cases run in processes of their own, often side by side: the folder is named after
    // the process and a count.
    static int made = 0;
    _root = fs::path(fs::temp_directory_path()) /
            ("rollgold_data_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
    fs::remove_all(_root);
    fs::copy(GameContent::DefaultDataDir(), _root, fs::copy_options::recursive);
}

DataFolder::~DataFolder() {
    std::error_code ec;
    fs::remove_all(_root, ec);
}

void DataFolder::Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    std::ifstream in(_root / file);
    if (!in) throw std::runtime_error("no data file " + file);
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    Write(file, j.dump(1));
}

void DataFolder::Write(const std::string& file, const std::string& text) const {
    std::ofstream(_root / file, std::ios::trunc) << text;
}

void DataFolder::Remove(const std::string& file) const {
    fs::remove(_root / file);
}

}  // namespace rg::test
