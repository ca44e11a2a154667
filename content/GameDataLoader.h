#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameData.h"

namespace rg {

class DataNode;
class DataReport;

// Reads the data folder into GameData and checks every file on the way: the fields and their
// types, the sizes the game relies on (a price table no longer than the pipe has slots, an
// effect table at least as long as its price table, the sockets the tutorial uses, ...) and
// the links between files. Each problem is one line "file: field: what was expected".
class GameDataLoader {
public:
    // The tutorial's socket entries: where a bought shape lands and its two targets.
    static constexpr int kTutorialSockets[3] = {0, 33, 41};
    // No data file is larger: the biggest shipped one is well under 100 KiB.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads everything below dataDir. The result is complete only when no error was added.
    static GameData Load(const std::string& dataDir, std::vector<std::string>& errors);

    // The parts, for tests: each reads the JSON of one file (named `file` in messages).
    static void ReadShapes(const nlohmann::json& j, const std::string& file, DataReport& report, ShapesData& out);
    static void ReadBalls(const nlohmann::json& j, const std::string& file, DataReport& report, BallsData& out);
    static void ReadLevel(const nlohmann::json& j, const std::string& file, DataReport& report, LevelData& out);
    static void ReadHud(const nlohmann::json& j, const std::string& file, DataReport& report, HudData& out);
    static void ReadSounds(const nlohmann::json& j, const std::string& file, DataReport& report, SoundsData& out);

    // The gold a ball pays passing a shape once: its value for each pin, corner and triangle
    // road, and each flap's own value.
    static double PassPayout(const ShapeData& shape);

    // Parses a file; a file that is missing, not a regular file, larger than kMaxFileBytes,
    // holds a NUL byte or is not valid JSON is reported and gives nullopt.
    static std::optional<nlohmann::json> ParseFile(const std::string& dataDir, const std::string& file,
                                                   DataReport& report);

private:
    static void ReadElement(const DataNode& n, ElementData& e, const ElementSizes& sizes);
    static void ReadWidget(const DataNode& n, WidgetData& w, int depth);
    static void CheckLevel(const DataNode& root, const LevelData& level);
};

}  // namespace rg
