#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// A path into the state dump: names and indices, as in `board[0].level`,
// `buttons.SpawnShape.interactable` or `store["1_income"]`. A final `.length` of an array,
// object or text gives its size (unless the object has a key "length").
class DumpPath {
public:
    struct Segment {
        std::string key;  // a member name, when index < 0
        long long index = -1;
    };

    // The path from its text, or nothing with the reason in error.
    static std::optional<DumpPath> Parse(std::string_view text, std::string& error);

    // The value at the path, or nothing when the dump has no such value.
    std::optional<nlohmann::ordered_json> Resolve(const nlohmann::ordered_json& root) const;

    const std::string& text() const { return _text; }
    const std::vector<Segment>& segments() const { return _segments; }

private:
    std::string _text;
    std::vector<Segment> _segments;
};

}  // namespace rg
