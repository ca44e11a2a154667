/*
 * Checks that a fault in the game's data is reported in one line that names its place, and that no
 * level starts on such data. The first test takes each entry of a fault table, makes that fault in
 * a fresh copy of the shipped folder, and compares what the data check says with what a game built
 * on the same folder says. The second works in memory: it walks the JSON of five shipped files,
 * spoils one place at a time and passes the result straight to that file's reader. Both depend on
 * the shipped data being free of faults, since a fault already there would add a line of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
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

// Must stay above kFaults: objects of one source file are initialised in the order they are
// defined, and the table reads this string while it is being built.
const std::string kLevel1 = "levels/level1.json";

// Keeps the first n entries of an array.
void Keep(json& array, std::size_t n) {
    // n must not exceed the array's size, or the iterator would point past its end.
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(n), array.end());
}

// One fault made in a copy of the shipped data and the one line it is reported with: `where`
// is the "file: field: " the line begins with, `what` a part of what it says.
struct Fault {
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    // Run only inside the test, on that test's own folder; building the table touches no file.
    std::function<void(const DataFolder&)> make;
    std::string where;
    std::string what;
};

// GoogleTest finds this through the namespace of Fault and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

// The returned function holds copies of both arguments, because it runs long after the table
// entry's temporaries are gone. The file is written back from parsed JSON, so this can only make
// faults that are still valid JSON; Text and Replaced make the others.
std::function<void(const DataFolder&)> Change(const std::string& file, std::function<void(json&)> change) {
    return [file, change](const DataFolder& data) { data.Edit(file, change); };
}

std::function<void(const DataFolder&)> Text(const std::string& file, const std::string& text) {
    return [file, text](const DataFolder& data) { data.Write(file, text); };
}

std::function<void(const DataFolder&)> Removed(const std::string& file) {
    return [file](const DataFolder& data) { data.Remove(file); };
}

// The file's text with the first `from` replaced by `to`.
std::function<void(const DataFolder&)> Replaced(const std::string& file, const std::string& from,
                                                const std::string& to) {
    // Works on the raw text, which can carry a number such as 1e999 that a parsed value cannot
    // hold. The match is exact, so `from` has to follow the spacing of the shipped file.
    return [=](const DataFolder& data) {
        std::ifstream in(data.path() + "/" + file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        // Without this check a changed shipped file would leave the fault unmade, and the test
        // would fail later with a misleading message. A fatal assertion needs a function returning
        // void, which this lambda is.
        ASSERT_NE(at, std::string::npos) << from;
        data.Write(file, text.replace(at, from.size(), to));
    };
}

// The file replaced by what `make` puts at its path (a directory, a FIFO, a link).
std::function<void(const DataFolder&)> ReplacedBy(const std::string& file,
                                                  std::function<void(const std::string& path)> make) {
    return [=](const DataFolder& data) {
        // The name has to be free first: mkfifo and the creation of a link fail on a path that
        // already exists.
        data.Remove(file);
        make(data.path() + "/" + file);
    };
}

// Holes of level 1 with its first hole listed `copies` more times.
std::function<void(const DataFolder&)> DuplicatedHoles(std::size_t copies) {
    // The shipped level has six holes, 0 to 5, so a single copy becomes holes[6] and is reported
    // as an overlap. With 2000 copies the array passes its limit of 64, and that one line has to
    // stand for all of them.
    return Change(kLevel1, [copies](json& j) {
        for (std::size_t i = 0; i < copies; ++i) j["holes"].push_back(j["holes"][0]);
    });
}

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
                // Only the zone's centre moves and the spawn point stays as shipped, yet the line
                // is expected under spawnPoint, where the ball's fall begins.
                j["killZones"][2]["at"] = json::array({-1.5, 7.9});
            }),
     "levels/level1.json: spawnPoint: ", "through the kill zone killZones[2]"},
    {"MissingLevelFile", Removed("levels/level3.json"), "levels/level3.json: ", "missing (looked for "},
    {"UnknownField", Change(kLevel1, [](json& j) { j["board"]["colums"] = 6; }),
     "levels/level1.json: board.colums: ", "unknown field; expected one of columns, rows"},
    // Numbers beyond their sane range.
    {"NumberBeyondADouble", Replaced(kLevel1, "\"nextLevelPrice\": 360000", "\"nextLevelPrice\": 1e999"),
     "levels/level1.json: ", "not valid JSON: number overflow"},
    {"FlapPayingAlmostInfinity", Change(kLevel1, [](json& j) { j["flaps"][0]["value"] = 1.7e308; }),
     "levels/level1.json: flaps[0].value: ", "expected a number from 0 to 1e+09"},
    {"TurnPayingAlmostInfinity", Change(kLevel1, [](json& j) { j["turns"][0]["value"] = 1.7e308; }),
     "levels/level1.json: turns[0].value: ", "expected a number from 0 to 1e+09"},
    {"PointFarAway",
     Change(kLevel1,
            [](json& j) {
                // 1e30 is valid JSON and fits a double, so parsing accepts it and the range check
                // has to catch it.
                j["killZones"][0]["at"] = json::array({1e30, 0});
            }),
     "levels/level1.json: killZones[0].at: ", "expected a point [x, y] of two numbers from -100000 to 100000"},
    {"DuplicatedHole", DuplicatedHoles(1), "levels/level1.json: holes[6]: ", "overlaps holes[0]"},
    {"ALevelFileListedAThousandTimes",
     Change("game.json",
            [](json& j) {
                for (int i = 0; i < 1000; ++i) j["levels"].push_back(j["levels"][0]);
            }),
     "game.json: levels: ", "expected an array of 1 to 99 entries"},
    {"ThousandsOfHoles", DuplicatedHoles(2000), "levels/level1.json: holes: ", "an array of 1 to 64 entries"},
    // Files that are not text files of the game.
    {"NulByte", Text("balls.json", std::string("{\"balls\": []}\0{}", 17)),
     "balls.json: ", "holds a NUL byte at offset 13"},
    {"Directory", ReplacedBy("balls.json", [](const std::string& p) { std::filesystem::create_directory(p); }),
     "balls.json: ", "is a directory"},
    {"Fifo", ReplacedBy("balls.json", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }),
     "balls.json: ", "is a FIFO"},
    {"EndlessDevice",
     ReplacedBy("balls.json", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }),
     "balls.json: ", "is a device"},
    {"Oversized", Text("balls.json", std::string(GameDataLoader::kMaxFileBytes + 1, ' ')),
     "balls.json: ", "bytes; at most 4194304 are read"},
};

class DataFaultTest : public ::testing::TestWithParam<Fault> {};

// The check names the fault in one line, and the game refuses to start on it.
TEST_P(DataFaultTest, IsReportedInOneLineAndNoLevelStarts) {
    const Fault& fault = GetParam();
    DataFolder data;
    // A fatal assertion inside `make` leaves only that function: the test goes on from here,
    // already marked as failed.
    fault.make(data);
    std::vector<std::string> errors;
    EXPECT_FALSE(GameContent::CheckData(data.path(), errors));
    // Fatal, because the lines below read errors[0]. A count of one rules out both a missed fault
    // and follow-up messages.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // Searching backwards from position 0 can match only there, so this asks whether the line
    // begins with `where`.
    EXPECT_EQ(errors[0].rfind(fault.where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(fault.what), std::string::npos) << errors[0];

    // Declared after the folder, so the game is destroyed before its data is removed. It reads the
    // same path as the check above, which lets the two lists of errors be compared word for word.
    ContentGame game(data.path());
    EXPECT_EQ(game.errors(), errors);
    EXPECT_FALSE(game.ok());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    // Half a second of game time, to show that no level comes up later either.
    game.Frames(30);
    EXPECT_EQ(game.gm(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DataFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Every place in a JSON value: each member of an object and the first entry of each array.
void Places(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // Parents are listed before their children, and the root is left out, so each place has a
    // parent to be dropped from. For {"a": [{"b": 1}, {"b": 2}]} the result is /a, /a/0 and
    // /a/0/b; the second entry is skipped.
    if (j.is_object())
        for (const auto& [key, value] : j.items()) {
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
    // A pointer gives up its tokens from the back, so each is put in front of those already taken.
    for (json::json_pointer p = place; !p.empty(); p.pop_back()) parts.insert(parts.begin(), p.back());
    std::string field;
    // A token that begins with a digit is taken for an array index and gets brackets; other names
    // are joined by a dot, except the first. This relies on member names not beginning with a
    // digit.
    for (const std::string& part : parts)
        field +=
            std::isdigit(static_cast<unsigned char>(part[0])) ? "[" + part + "]" : (field.empty() ? "" : ".") + part;
    return field;
}

// A field dropped or made a string anywhere in a file gives at most one line, and that line
// names the field or the value it belongs to: one fault never buries itself under follow-ups.
TEST(DataValidationTest, AnyFieldDroppedOrMistypedGivesAtMostOneLine) {
    using Reader = std::function<void(const json&, const std::string&, DataReport&)>;
    // The readers fill different types, so each is wrapped to share one signature and its filled
    // data is thrown away; only the report counts.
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
                // Each case starts from a new copy, so faults never add up.
                json j = shipped;
                json& parent = j[place.parent_pointer()];
                // An array entry is set to null instead of being erased, because erasing would
                // move the next entry into its place and test the array's length, not the missing
                // entry.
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
                // Fatal, so the whole test stops at the first place that brings follow-up
                // messages; the trace above tells which place and which change it was.
                ASSERT_LE(errors.size(), 1u) << ::testing::PrintToString(errors);
                // Silence is accepted, since putting a string where a string belongs is no fault.
                if (errors.empty()) continue;
                const std::string head = file + ": ";
                ASSERT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
                // Cuts out the text between the file name and the next ": ". In
                // "levels/level1.json: board.columns: expected ..." the head is 20 characters long
                // and the next ": " is at 33, which leaves the 13 characters of "board.columns".
                const std::string named =
                    errors[0].substr(head.size(), errors[0].find(": ", head.size()) - head.size());
                // The named place must be a prefix of the spoiled one: for board.socketOrder[0] a
                // line about board.socketOrder passes, and one about board.columns does not.
                EXPECT_EQ(field.rfind(named, 0), 0u) << errors[0];
            }
        }
    }
}

}  // namespace
}  // namespace rg::test
