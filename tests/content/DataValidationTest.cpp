/*
 * Checks how the data loader reports faults, in two ways. The first makes each fault of a
 * hand-written table in a fresh copy of the shipped data, and expects the data check and the
 * game's start to give the same single message. The second walks the shipped JSON files, spoils
 * one place at a time in memory and calls the file's reader directly, with no folder or game
 * involved. Both allow one fault no more than one line, so a reader must not go on to complain
 * about values that depend on a broken one.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/DataReport.h"
#include "content/GameContent.h"
#include "content/GameDataLoader.h"
#include "platform/scene/SceneManager.h"
#include "tests/content/ContentGame.h"
#include "tests/content/DataFolder.h"

namespace rg::test {
namespace {

using nlohmann::json;

// Must stay above kFaults: both are initialised at start-up in order of definition, and the
// table's entries copy this string.
const std::string kLevel1 = "levels/level1.json";

// Keeps the first n entries of an array.
void Keep(json& array, std::size_t n) {
    // n must not exceed the array's size, or the iterator would run past the end.
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(n), array.end());
}

// One fault made in a copy of the shipped data and the one line it is reported with: `where`
// is the "file: field: " the line begins with, `what` a part of what it says.
struct Fault {
    const char* name;
    std::function<void(const DataFolder&)> make;
    std::string where;
    std::string what;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's raw bytes.
void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

// The lambda holds copies of both arguments, because the test runs it long after this call has
// returned.
std::function<void(const DataFolder&)> Change(const std::string& file, std::function<void(json&)> change) {
    return [file, change](const DataFolder& data) { data.Edit(file, change); };
}

std::function<void(const DataFolder&)> Text(const std::string& file, const std::string& text) {
    return [file, text](const DataFolder& data) { data.Write(file, text); };
}

std::function<void(const DataFolder&)> Removed(const std::string& file) {
    return [file](const DataFolder& data) { data.Remove(file); };
}

// Each name becomes part of a test name, so it must be unique and made of letters and digits. An
// entry must cause exactly one message: keeping 36 sockets leaves indexes 0 to 35, so of the
// tutorial's entries 33 survives and just 41 is lost.
const Fault kFaults[] = {
    {"MissingField", Change("game.json", [](json& j) { j.erase("maxLevel"); }),
     "game.json: maxLevel: ", "missing; expected an integer from 1 to 99"},
    {"WrongType", Change(kLevel1, [](json& j) { j["board"]["columns"] = "six"; }),
     "levels/level1.json: board.columns: ", "expected an integer from 1 to 64, found the string \"six\""},
    {"NotJson", Text("balls.json", "{\"balls\": [{\"name\": \"Ball 1\", }]}"),
     "balls.json: ", "not valid JSON: parse error at line 1"},
    {"PipeShorterThanTheBallPrices", Change(kLevel1, [](json& j) { Keep(j["pipe"]["slots"], 10); }),
     "levels/level1.json: pipe.slots: ", "has 10 slots; the ball price table (prices.ball) has 11 entries"},
    {"EffectsShorterThanTheirPrices", Change(kLevel1, [](json& j) { Keep(j["effects"]["income"], 3); }),
     "levels/level1.json: effects.income: ", "has 3 entries; the price table prices.income has 16 entries"},
    {"BoardTooSmallForTheTutorial", Change(kLevel1, [](json& j) { Keep(j["board"]["socketOrder"], 36); }),
     "levels/level1.json: board.socketOrder: ", "has 36 sockets; the tutorial uses entries 0, 33 and 41"},
    {"ShapePaysNoMoreThanTheLevelBelow", Change("shapes.json", [](json& j) { j["shapes"][4]["value"] = 1; }),
     "shapes.json: shapes[4].value: ", "pays 3 for a ball passing it, not more than level 4 (12.18)"},
    {"SpawnPointOverNoHole",
     Change(kLevel1,
            [](json& j) {
                j["spawnPoint"] = json::array({8.6, 8.2});
            }),
     "levels/level1.json: spawnPoint: ", "no pipe hole lies straight below it"},
    // The top kill zone moved down and along, over the pipe's Up hole.
    {"SpawnPointFallsThroughAKillZone",
     Change(kLevel1,
            [](json& j) {
                j["killZones"][2]["at"] = json::array({-1.5, 7.9});
            }),
     "levels/level1.json: spawnPoint: ", "through the kill zone killZones[2]"},
    {"MissingLevelFile", Removed("levels/level3.json"), "levels/level3.json: ", "missing (looked for "},
    {"UnknownField", Change(kLevel1, [](json& j) { j["board"]["colums"] = 6; }),
     "levels/level1.json: board.colums: ", "unknown field; expected one of columns, rows"},
};

class DataFaultTest : public ::testing::TestWithParam<Fault> {};

// The check names the fault in one line, and the game refuses to start on it.
TEST_P(DataFaultTest, IsReportedInOneLineAndNoLevelStarts) {
    const Fault& fault = GetParam();
    DataFolder data;
    fault.make(data);
    std::vector<std::string> errors;
    EXPECT_FALSE(GameContent::CheckData(data.path(), errors));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the file and field; `what` may stand anywhere in it.
    EXPECT_EQ(errors[0].rfind(fault.where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(fault.what), std::string::npos) << errors[0];

    // The game reads the same broken folder and must come to the same messages. Its build list
    // stays empty, so half a second of frames creates no GameManager.
    ContentGame game(data.path());
    EXPECT_EQ(game.errors(), errors);
    EXPECT_FALSE(game.ok());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    game.Frames(30);
    EXPECT_EQ(game.gm(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DataFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Every place in a JSON value: each member of an object and the first entry of each array.
void Places(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_object())
        for (const auto& [key, value] : j.items()) {
            // A container is listed before its contents, so it is also spoiled as a whole. The
            // root is left out, having no parent to be dropped from. An object with a = [5, 6]
            // gives /a and /a/0.
            out.push_back(at / key);
            Places(value, at / key, out);
        }
    if (j.is_array() && !j.empty()) {
        out.push_back(at / 0);
        Places(j[0], at / 0, out);
    }
}

// "board.socketOrder[0]" for /board/socketOrder/0, as the messages name fields.
std::string FieldOf(const json::json_pointer& place) {
    std::vector<std::string> parts;
    // Parts come off the back of the pointer, so each is put in front to restore the order:
    // /pipe/slots/0 becomes pipe, slots, 0 and then pipe.slots[0].
    for (json::json_pointer p = place; !p.empty(); p.pop_back()) parts.insert(parts.begin(), p.back());
    std::string field;
    for (const std::string& part : parts)
        field +=
            std::isdigit(static_cast<unsigned char>(part[0])) ? "[" + part + "]" : (field.empty() ? "" : ".") + part;
    return field;
}

// A field dropped or made a string anywhere in a file gives at most one line, and that line
// names the field or the value it belongs to: one fault never buries itself under follow-ups.
TEST(DataValidationTest, AnyFieldDroppedOrMistypedGivesAtMostOneLine) {
    using Reader = std::function<void(const json&, const std::string&, DataReport&)>;
    // The readers fill a local value that is thrown away; only what they write to the report
    // counts here.
    const std::pair<std::string, Reader> files[] = {
        {kLevel1,
         [](const json& j, const std::string& f, DataReport& r) {
             LevelData d;
             GameDataLoader::ReadLevel(j, f, r, d);
         }},
        {"shapes.json",
         [](const json& j, const std::string& f, DataReport& r) {
             ShapesData d;
             GameDataLoader::ReadShapes(j, f, r, d);
         }},
        {"balls.json",
         [](const json& j, const std::string& f, DataReport& r) {
             BallsData d;
             GameDataLoader::ReadBalls(j, f, r, d);
         }},
        {"hud.json",
         [](const json& j, const std::string& f, DataReport& r) {
             HudData d;
             GameDataLoader::ReadHud(j, f, r, d);
         }},
        {"sounds.json",
         [](const json& j, const std::string& f, DataReport& r) {
             SoundsData d;
             GameDataLoader::ReadSounds(j, f, r, d);
         }},
    };
    for (const auto& [file, read] : files) {
        std::ifstream in(GameContent::DefaultDataDir() + "/" + file);
        const json shipped = json::parse(in);
        std::vector<json::json_pointer> places;
        Places(shipped, json::json_pointer(), places);
        for (const json::json_pointer& place : places) {
            for (const bool drop : {true, false}) {
                // Starts from the untouched data each time, so that faults do not add up.
                json j = shipped;
                json& parent = j[place.parent_pointer()];
                // An array entry is set to null rather than erased: erasing would move the next
                // entry into its place and shorten the array, which is a different fault.
                if (!drop)
                    j[place] = "x";
                else if (parent.is_object())
                    parent.erase(place.back());
                else
                    j[place] = nullptr;
                std::vector<std::string> errors;
                DataReport report(errors);
                read(j, file, report);
                const std::string field = FieldOf(place);
                SCOPED_TRACE(file + ": " + field + (drop ? " dropped" : " made a string"));
                ASSERT_LE(errors.size(), 1u) << ::testing::PrintToString(errors);
                // Silence passes, since a string put in place of another string, for one, need not
                // be a fault.
                if (errors.empty()) continue;
                const std::string head = file + ": ";
                ASSERT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
                // Takes the text between the file name and the next colon. For
                // "levels/level1.json: board.columns: missing", head has 20 characters and the
                // next separator is at 33, so 13 characters remain: board.columns.
                const std::string named =
                    errors[0].substr(head.size(), errors[0].find(": ", head.size()) - head.size());
                // The message may name the spoiled place or a value around it: for
                // board.socketOrder[0], both that name and board.socketOrder pass, while
                // board.columns does not.
                EXPECT_EQ(field.rfind(named, 0), 0u) << errors[0];
            }
        }
    }
}

}  // namespace
}  // namespace rg::test
