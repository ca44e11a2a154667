#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rg {

// The state of the running game as one JSON object: the scene and clock, gold and levels,
// the board, the balls, the shown panels, the buttons and texts, the advertising counters
// and every stored key. docs/automation.md lists every field.
class StateDump {
public:
    using Section = std::function<std::optional<nlohmann::ordered_json>()>;

    static nlohmann::ordered_json Build();
    // Build() as one compact line.
    static std::string Line();

    // Adds a field of its own to every dump (the tutorial adds "tutorial"); the field is left
    // out while the section answers nothing. An empty function removes the section.
    static void SetSection(const std::string& name, Section section);
    static void ClearSections();

private:
    static void AddGame(nlohmann::ordered_json& dump);
    static void AddPanels(nlohmann::ordered_json& dump);
    static void AddButtons(nlohmann::ordered_json& dump);
    static void AddTexts(nlohmann::ordered_json& dump);
    static void AddWidgets(nlohmann::ordered_json& dump);
    static void AddAds(nlohmann::ordered_json& dump);
    static void AddStore(nlohmann::ordered_json& dump);
};

}  // namespace rg
