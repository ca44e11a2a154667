/*
 * Fuzzes GameDataLoader by swapping one JSON file in a private copy of the data folder for an
 * input's text, loading the whole copy, then putting the shipped text back. The constructor fills
 * that copy along with two parallel lists, the sorted paths and their texts, and an input's first
 * byte selects a position in both. Seeds joins each text to its position, and Mutate changes the
 * text behind that byte. Run counts on the copy matching the shipped files when it starts.
 */
#include "fuzz/DataLoaderTarget.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/GameDataLoader.h"
#include "fuzz/Mutator.h"

namespace rg::fuzz {

namespace fs = std::filesystem;

namespace {

// A change that keeps the text valid JSON, so that it reaches the checks behind the parser: a
// value replaced by an edge number (also one beyond a double, as text) or a value of another
// kind, an array entry repeated (up to a thousand times), a member removed.
std::string ChangeJson(const std::string& text, Mutator& mutator) {
    // Exceptions are off, so a text broken by earlier changes comes back discarded and gets byte
    // changes instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return mutator.Bytes(text);
    std::vector<nlohmann::json*> nodes{&j};
    // Walks the tree breadth first by index, because push_back may move the vector's storage. The
    // collected pointers hold since the document is not altered until a node is picked; the root
    // is among them, so the whole document can be replaced.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->is_structured())
            for (auto& child : *nodes[i]) nodes.push_back(&child);
    nlohmann::json& node = *nodes[mutator.Below(nodes.size())];
    // The library cannot hold a number such as 1e999, so a marker string takes its place in the
    // tree and is swapped for the bare text after the dump.
    const std::string marker = "\u0001edge\u0001";
    std::string edge;
    switch (mutator.Below(4)) {
        case 0:
            edge = mutator.EdgeNumber();
            node = marker;
            break;
        case 1:
            if (node.is_array() && !node.empty()) {
                // A copy, because a reference into the array would dangle once growth moves its
                // entries.
                const nlohmann::json entry = node[mutator.Below(node.size())];
                for (std::size_t n = mutator.Below(4) == 0 ? 1000 : 1 + mutator.Below(3); n > 0; --n)
                    node.push_back(entry);
            }
            break;
        case 2:
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(mutator.Below(node.size())));
                node.erase(it);
            }
            break;
        default: {
            const nlohmann::json kinds[] = {"x", nullptr, nlohmann::json::object(), nlohmann::json::array(), true, 0};
            node = kinds[mutator.Below(std::size(kinds))];
            break;
        }
    }
    std::string out = j.dump(1);
    if (!edge.empty()) {
        // The dump escapes control characters, so the search needs the marker's dumped form; that
        // includes the quotes, which leaves the edge number unquoted.
        const std::string quoted = nlohmann::json(marker).dump();
        if (const auto at = out.find(quoted); at != std::string::npos) out.replace(at, quoted.size(), edge);
    }
    return out;
}

}  // namespace

DataLoaderTarget::DataLoaderTarget(const std::string& dataDir) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            _files.push_back(fs::relative(entry.path(), dataDir, ec).string());
    // Directory order is unspecified; sorting keeps a saved input's first byte pointing at the
    // same file when it is replayed over the same folder.
    std::sort(_files.begin(), _files.end());
    for (const std::string& file : _files) {
        _shipped.push_back(test::StoreTestDir::ReadBytes(dataDir + "/" + file));
        fs::create_directories(fs::path(_copy.File(file)).parent_path(), ec);
        test::StoreTestDir::WriteBytes(_copy.File(file), _shipped.back());
    }
}

std::vector<std::string> DataLoaderTarget::Seeds() const {
    std::vector<std::string> seeds;
    for (std::size_t i = 0; i < _files.size(); ++i) seeds.push_back(static_cast<char>(i) + _shipped[i]);
    return seeds;
}

std::string DataLoaderTarget::Mutate(const std::string& input, Mutator& mutator) {
    // The file index stays put; splices come from the other shipped files.
    if (input.empty()) return std::string(1, static_cast<char>(mutator.Below(_files.size())));
    const std::string text = input.substr(1);
    return input[0] + (mutator.Below(2) == 0 ? ChangeJson(text, mutator) : mutator.Bytes(text, _shipped));
}

void DataLoaderTarget::Run(const std::string& input) {
    if (_files.empty() || input.empty()) return;
    // The unsigned cast keeps bytes above 127 from giving a negative index: with 10 files, byte
    // 255 selects file 5.
    const std::size_t index = static_cast<unsigned char>(input[0]) % _files.size();
    const std::string path = _copy.File(_files[index]);
    test::StoreTestDir::WriteBytes(path, input.substr(1));
    std::vector<std::string> errors;
    (void)GameDataLoader::Load(_copy.path(), errors);
    // Without this, the next input would be loaded together with this one's change.
    test::StoreTestDir::WriteBytes(path, _shipped[index]);
}

}  // namespace rg::fuzz
