/*
 * Reads the data folder into a GameData and gathers the problems it finds in a DataReport instead
 * of stopping at the first. Load parses game.json, follows the file names in it, and passes each
 * parsed document to the reader for its kind. The readers copy fields through DataNode, whose
 * getters report bad values and return substitutes, and then check rules that span several fields.
 * Rules between files come last, once both sides are loaded. The result is filled in even when
 * problems were found, so the errors list decides whether it may be used.
 */
#include "content/GameDataLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/DataNode.h"
#include "content/DataReport.h"
#include "content/HudRoles.h"
#include "platform/core/TextFile.h"

namespace rg {

namespace {

// A list shorter than its minimum is refused as a whole: the reader returns before it looks at an
// entry.
constexpr int kMinShapeLevels = 2;
constexpr int kMinBallTemplates = 2;
constexpr int kMaxBoardSide = 64;  // sockets along a side of the board
// The sane ranges of the numbers in the data (docs/content.md lists them): a value beyond
// them is a typing slip, and would make gold infinite or a check quadratic.
constexpr int kMaxLevels = 99;  // each level file is read and checked in full
constexpr int kMaxShapeLevels = 99;
constexpr int kMaxBallTemplates = 99;
constexpr std::size_t kMaxElements = 64;         // track elements of one shape
constexpr std::size_t kMaxTableEntries = 10000;  // steps of a price or effect table
constexpr std::size_t kMaxHoles = 64;
constexpr std::size_t kMaxPieces = 256;  // pipe slots, kill zones, flaps, turns, backgrounds
constexpr double kMaxGold = 1e15;        // a price, the next level's price, offline gold per hour
constexpr double kMaxPayout = 1e9;       // what a shape, an element, a flap or a turn pays a ball
constexpr double kMaxPercent = 1e4;      // an income bonus in percent
constexpr double kMaxTimer = 86400;      // seconds: a day
constexpr float kMaxWorld = 1000;        // world units from the origin, and the size of a box

// Picks the noun by number for messages: 1 gives "1 entry", 0 and 3 give "0 entries" and "3
// entries".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// An empty string means that String has already reported the field, so a second message is held
// back. Every failure yields Pin.
ElementKind KindOf(const DataNode& n) {
    static const std::map<std::string, ElementKind> kinds = {{"pin", ElementKind::Pin},
                                                             {"entryFlap", ElementKind::EntryFlap},
                                                             {"exitFlap", ElementKind::ExitFlap},
                                                             {"corner", ElementKind::Corner},
                                                             {"triangleRoad", ElementKind::TriangleRoad},
                                                             {"reverseRoad", ElementKind::ReverseRoad}};
    const std::string s = n.String();
    auto it = kinds.find(s);
    if (it != kinds.end()) return it->second;
    if (!s.empty())
        n.Error("expected one of pin, entryFlap, exitFlap, corner, triangleRoad, reverseRoad, found \"" + s + "\"");
    return ElementKind::Pin;
}

// The index in the name table is cast to the enum, so the table must stay in the order of the
// enumerators, counted from 0. An unknown name is reported and read as Up.
HoleMovementType HoleTypeOf(const DataNode& n) {
    static const char* names[] = {"None", "Up_Right_Down_Left_Up", "Right_Down_Left_Up", "Down_Left_Up", "Left_Up",
                                  "Up"};
    const std::string s = n.String();
    for (int i = 0; i < 6; ++i)
        if (s == names[i]) return static_cast<HoleMovementType>(i);
    if (!s.empty())
        n.Error(
            "expected a path type: None, Up_Right_Down_Left_Up, Right_Down_Left_Up, Down_Left_Up, Left_Up or Up, "
            "found \"" +
            s + "\"");
    return HoleMovementType::Up;
}

// Compares with the names SoundManager itself gives its first four sounds, so the spelling in the
// data follows NameOf. The message below repeats the names by hand and has to be kept in step with
// them.
SoundManager::Sound SoundOf(const DataNode& n) {
    const std::string s = n.String();
    for (int i = 0; i < 4; ++i) {
        const auto sound = static_cast<SoundManager::Sound>(i);
        if (s == SoundManager::NameOf(sound)) return sound;
    }
    if (!s.empty()) n.Error("expected a sound: timedSound, Sound2, Sound3 or Sound4, found \"" + s + "\"");
    return SoundManager::Sound::Sound2;
}

// Alignment is optional, so a missing node gives the centre without a report. As with the hole
// types, the position in the table is cast to the enum and the order must match it.
TextAnchor AnchorOf(const DataNode& n) {
    static const char* names[] = {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
                                  "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
    if (!n.exists()) return TextAnchor::MiddleCenter;
    const std::string s = n.String();
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    if (!s.empty())
        n.Error(
            "expected an alignment: upperLeft, upperCenter, upperRight, middleLeft, middleCenter, middleRight, "
            "lowerLeft, lowerCenter or lowerRight, found \"" +
            s + "\"");
    return TextAnchor::MiddleCenter;
}

// Absent keeps the given default. A size that is not positive is reported and still returned as
// read, not replaced by the default.
Vector3 Size3(const DataNode& n, Vector3 fallback) {
    if (!n.exists()) return fallback;
    const Vector3 v = n.Vector();
    if (v.x <= 0 || v.y <= 0 || v.z <= 0) n.Error("expected a size [x, y, z] of three positive numbers");
    return v;
}

// Here the size is required: Point reports a missing one, and the exists() test keeps the range
// check for values that are in the file. An oversized value is reported but not clamped.
Vector2 Size2(const DataNode& n, float max = kMaxWorld) {
    const Vector2 v = n.Point();
    if (n.exists() && (v.x <= 0 || v.y <= 0 || v.x > max || v.y > max))
        n.Error("expected a size [width, height] of two positive numbers of at most " + Num(max));
    return v;
}

// A point of the level's world, within kMaxWorld of the origin.
Vector2 WorldPoint(const DataNode& n) {
    // Unlike Number, this does not pull a distant point back into range; it reports the point and
    // returns it unchanged.
    const Vector2 v = n.Point();
    if (n.exists() && (std::fabs(v.x) > kMaxWorld || std::fabs(v.y) > kMaxWorld))
        n.Error("expected a point [x, y] within " + Num(kMaxWorld) + " of the origin");
    return v;
}

// Whether two boxes share more than an edge.
bool Overlap(Vector2 a, Vector2 aSize, Vector2 b, Vector2 bSize) {
    // Doubling the distance between centres avoids halving the sizes. Two boxes of width 1 with
    // centres 1 apart give 2 < 2, so they merely touch; 0.9 apart gives 1.8 < 2, and they overlap
    // in that axis. Both axes must overlap.
    return std::fabs(a.x - b.x) * 2 < aSize.x + bSize.x && std::fabs(a.y - b.y) * 2 < aSize.y + bSize.y;
}

// A price table: at least one entry, none negative.
std::vector<double> Prices(const DataNode& n) {
    // If the entry count is wrong the table comes back empty, and CheckLevel then skips the rules
    // that need it.
    return n.Numbers(1, 0, kMaxGold, kMaxTableEntries);
}

}  // namespace

// Returns nothing after reporting the file as a whole, so callers need only skip the reader. On
// success the caller owns the document and must keep it while nodes point into it.
std::optional<nlohmann::json> GameDataLoader::ParseFile(const std::string& dataDir, const std::string& file,
                                                        DataReport& report) {
    const std::filesystem::path path = std::filesystem::path(dataDir) / file;
    std::string why;
    const auto text = TextFile::Read(path.string(), kMaxFileBytes, why);
    if (!text) {
        // The reason is matched by its exact text, "is missing"; if TextFile words it differently,
        // the message loses the full path that was searched.
        report.Error(file, "", why == "is missing" ? "missing (looked for " + path.string() + ")" : why);
        return std::nullopt;
    }
    // Every problem of the JSON reader (bad syntax, a number beyond a double, ...) is an
    // error of this file.
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        std::string where = e.what();
        const auto at = where.find("] ");
        if (at != std::string::npos) where = where.substr(at + 2);
        report.Error(file, "", "not valid JSON: " + where);
        return std::nullopt;
    }
}

// Gold one ball earns by passing every element once. Flaps add their own value, pins, corners and
// triangle roads add the shape's, and reverse roads add nothing. With a shape value of 2, two
// pins, an entry flap worth 5 and a reverse road give 2 + 2 + 5 + 0 = 9.
double GameDataLoader::PassPayout(const ShapeData& shape) {
    double gold = 0;
    for (const ElementData& e : shape.elements) {
        if (e.kind == ElementKind::EntryFlap || e.kind == ElementKind::ExitFlap)
            gold += e.pinVal;
        else if (e.kind != ElementKind::ReverseRoad)
            gold += shape.value;
    }
    return gold;
}

// Returns early only when the folder or game.json cannot be used at all, because nothing else can
// be located then. After that, a bad file does not keep the others from being read. Callers must
// look at `errors`, since the return value looks the same either way.
GameData GameDataLoader::Load(const std::string& dataDir, std::vector<std::string>& errors) {
    GameData data;
    data.dataDir = dataDir;
    DataReport report(errors);
    const std::string gameFile = "game.json";
    std::string why;
    if (!TextFile::IsReadableDirectory(dataDir, why)) {
        report.Error(dataDir, "", why + "; expected the game's data folder");
        return data;
    }
    auto game = ParseFile(dataDir, gameFile, report);
    if (!game) return data;
    // The node points into `*game`, which therefore has to stay in scope until the last field of
    // game.json has been read.
    const DataNode root(*game, gameFile, report);
    if (!root.RequireObject()) return data;
    root.CheckKeys({"maxLevel", "levels", "shapes", "balls", "hud", "sounds", "startUp"});
    // Out of range is clamped, so maxLevel is between 1 and kMaxLevels from here on.
    data.maxLevel = root["maxLevel"].Int(1, kMaxLevels);

    std::vector<std::string> levelFiles;
    const DataNode levels = root["levels"];
    if (levels.RequireArray(1, kMaxLevels)) {
        // A bad name is stored as an empty string instead of being left out, which keeps each
        // later entry at its level's position.
        for (std::size_t i = 0; i < levels.size(); ++i) levelFiles.push_back(levels[i].String());
        // The counts are compared only if maxLevel was good. A missing maxLevel reads as 1, and
        // five correct level files would otherwise be blamed for not being one.
        if (static_cast<int>(levels.size()) != data.maxLevel && !report.Reported(gameFile, "maxLevel"))
            levels.Error("has " + Count(levels.size(), "entry", "entries") + "; maxLevel is " +
                         std::to_string(data.maxLevel) + " and every level needs its scene file");
    }
    const DataNode startUp = root["startUp"];
    // The start-up block may be left out entirely; the defaults in StartUpData then stand, and
    // they also serve as fallbacks for its single fields.
    if (startUp.exists() && startUp.RequireObject()) {
        startUp.CheckKeys({"title", "subtitle", "background", "titleColor"});
        data.startUp.title = startUp["title"].StringOr(data.startUp.title);
        data.startUp.subtitle = startUp["subtitle"].StringOr("");
        data.startUp.background = startUp["background"].ColourOr(data.startUp.background);
        data.startUp.titleColor = startUp["titleColor"].ColourOr(data.startUp.titleColor);
    }

    // These four names are required. An empty result has already been reported, so the matching
    // file is skipped below without another message.
    const std::string shapesFile = root["shapes"].String();
    const std::string ballsFile = root["balls"].String();
    const std::string hudFile = root["hud"].String();
    const std::string soundsFile = root["sounds"].String();

    if (!shapesFile.empty())
        if (auto j = ParseFile(dataDir, shapesFile, report)) ReadShapes(*j, shapesFile, report, data.shapes);
    if (!ballsFile.empty())
        if (auto j = ParseFile(dataDir, ballsFile, report)) ReadBalls(*j, ballsFile, report, data.balls);
    if (!hudFile.empty())
        if (auto j = ParseFile(dataDir, hudFile, report)) ReadHud(*j, hudFile, report, data.hud);
    if (!soundsFile.empty())
        if (auto j = ParseFile(dataDir, soundsFile, report)) ReadSounds(*j, soundsFile, report, data.sounds);
    // A level whose file could not be read is still added, with its file name and default
    // contents, so that entry k remains level k + 1.
    for (const std::string& file : levelFiles) {
        LevelData level;
        level.file = file;
        if (!file.empty())
            if (auto j = ParseFile(dataDir, file, report)) ReadLevel(*j, file, report, level);
        data.levels.push_back(std::move(level));
    }

    // Between files: the keep-shape offer and the bonus balloon show a picture per shape level.
    if (!hudFile.empty() && !report.Reported(hudFile, "") && !data.shapes.shapes.empty() &&
        data.hud.shapeIcons.size() < data.shapes.shapes.size())
        report.Error(hudFile, "shapeIcons",
                     "has " + Count(data.hud.shapeIcons.size(), "picture", "pictures") + "; " + shapesFile + " has " +
                         Count(data.shapes.shapes.size(), "shape level", "shape levels") +
                         " and each needs its picture");
    return data;
}

// The type is read first because it decides which other fields are allowed and required. An
// unreadable type becomes Pin, so the remaining fields are then read as a pin's.
void GameDataLoader::ReadElement(const DataNode& n, ElementData& e, const ElementSizes&) {
    if (!n.RequireObject()) return;
    e.kind = KindOf(n["type"]);
    e.at = n["at"].Point();
    // The cell is one unit wide about its centre. A point on its edge, at 0.5, is accepted and 0.6
    // is reported.
    if (std::fabs(e.at.x) > 0.5f || std::fabs(e.at.y) > 0.5f)
        n["at"].Error("expected a point inside the cell, each coordinate from -0.5 to 0.5");
    switch (e.kind) {
        case ElementKind::Pin:
            n.CheckKeys({"type", "at", "direction"});
            e.pinDirection = n["direction"].AxisDirection();
            // AxisDirection also accepts directions along z, such as [0, 0, 1], so a pin needs
            // this further test to stay in the plane of the board.
            if (e.pinDirection.z != 0)
                n["direction"].Error("expected left, right, up or down (a pin turns in the board)");
            break;
        case ElementKind::EntryFlap:
        case ElementKind::ExitFlap:
            // A flap pays this value of its own instead of the shape's; PassPayout relies on that
            // difference.
            n.CheckKeys({"type", "at", "value"});
            e.pinVal = n["value"].Number(0, kMaxPayout);
            break;
        case ElementKind::TriangleRoad:
            n.CheckKeys({"type", "at", "ballDirection", "direction", "directionRot", "reverseDirection",
                         "reverseDirectionRot"});
            // All five directions are required, and unlike a pin's they may point along z.
            e.ballDirection = n["ballDirection"].AxisDirection();
            e.direction = n["direction"].AxisDirection();
            e.directionRot = n["directionRot"].AxisDirection();
            e.reverseDirection = n["reverseDirection"].AxisDirection();
            e.reverseDirectionRot = n["reverseDirectionRot"].AxisDirection();
            break;
        case ElementKind::Corner:
        case ElementKind::ReverseRoad:
            n.CheckKeys({"type", "at"});
            break;
    }
}

// Fills `out` in file order and then makes two passes over the finished list, because the payout
// rules need complete shapes. Entries are added even when they are malformed, so that index i
// means the same shape in `out.shapes` and in the file, where the later messages are placed.
void GameDataLoader::ReadShapes(const nlohmann::json& j, const std::string& file, DataReport& report, ShapesData& out) {
    const DataNode root(j, file, report);
    if (!root.RequireObject()) return;
    root.CheckKeys({"triggerSizes", "body", "shapes"});
    const DataNode sizes = root["triggerSizes"];
    // Trigger sizes are optional as a block and one by one; whatever is absent keeps the value
    // that is already in `out.sizes`.
    if (sizes.exists() && sizes.RequireObject()) {
        sizes.CheckKeys({"pin", "flap", "road", "corner"});
        out.sizes.pin = Size3(sizes["pin"], out.sizes.pin);
        out.sizes.flap = Size3(sizes["flap"], out.sizes.flap);
        out.sizes.road = Size3(sizes["road"], out.sizes.road);
        out.sizes.corner = Size3(sizes["corner"], out.sizes.corner);
    }
    const DataNode body = root["body"];
    if (body.exists() && body.RequireObject()) {
        body.CheckKeys({"size", "depth"});
        // Once a body object is present, both its fields are required. Without one, the defaults
        // of ShapesData apply.
        out.bodySize = Size2(body["size"]);
        out.bodyDepth = static_cast<float>(body["depth"].Number(0, 1));
    }
    const DataNode shapes = root["shapes"];
    // Without a usable list there is nothing to compare, so the payout checks below are skipped
    // too.
    if (!shapes.RequireArray(kMinShapeLevels, kMaxShapeLevels)) return;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DataNode s = shapes[i];
        ShapeData shape;
        if (s.RequireObject()) {
            s.CheckKeys({"level", "name", "value", "color", "accent", "elements"});
            shape.level = s["level"].Int(1, kMaxShapeLevels);
            // The number must equal the position plus one, so the third entry has to say 3. A
            // level that was already reported holds just a substitute and is not compared.
            if (shape.level != static_cast<int>(i) + 1 && !report.Reported(file, s["level"].path()))
                s["level"].Error("expected " + std::to_string(i + 1) +
                                 " (the shapes are listed in level order, from level 1)");
            shape.name = s["name"].StringOr("Shape " + std::to_string(i + 1));
            shape.value = s["value"].Number(0, kMaxPayout);
            shape.color = s["color"].Colour();
            // Without an accent the shape's main colour is used, which is why `color` has to be
            // read first.
            shape.accent = s["accent"].ColourOr(shape.color);
            const DataNode elements = s["elements"];
            if (elements.RequireArray(1, kMaxElements)) {
                for (std::size_t k = 0; k < elements.size(); ++k) {
                    ElementData e;
                    ReadElement(elements[k], e, out.sizes);
                    shape.elements.push_back(e);
                }
            }
        }
        out.shapes.push_back(std::move(shape));
    }
    // A shape must pay: at least one element that pays (pins, corners, triangle roads pay the
    // shape's value; flaps their own).
    for (std::size_t i = 0; i < out.shapes.size(); ++i) {
        bool pays = false;
        // An entry flap or exit flap counts as paying even if its value is 0; what it amounts to
        // is left to the comparison of payouts below.
        for (const ElementData& e : out.shapes[i].elements) pays = pays || e.kind != ElementKind::ReverseRoad;
        if (!pays && !out.shapes[i].elements.empty())
            shapes[i]["elements"].Error(
                "expected at least one element that pays (a pin, flap, corner or triangle road)");
    }
    // Merging is worth it only when a level pays more for a ball passing it than the level
    // below.
    for (std::size_t i = 1; i < out.shapes.size(); ++i) {
        // Equal payouts are refused as well. If level 1 has two pins and value 1 it pays 2, so a
        // level 2 with two pins needs a value above 1: value 1 pays 2 again and is reported, value
        // 2 pays 4 and passes. Index i is level i + 1, so printing i names the level below.
        const double here = PassPayout(out.shapes[i]), below = PassPayout(out.shapes[i - 1]);
        if (here <= below)
            shapes[i]["value"].Error("pays " + Num(here) + " for a ball passing it, not more than level " +
                                     std::to_string(i) + " (" + Num(below) + "): higher shapes must pay more");
    }
}

// The position in the list is the ball level less one, so an entry that is no object still adds a
// default ball and keeps those after it in place.
void GameDataLoader::ReadBalls(const nlohmann::json& j, const std::string& file, DataReport& report, BallsData& out) {
    const DataNode root(j, file, report);
    if (!root.RequireObject()) return;
    root.CheckKeys({"balls"});
    const DataNode balls = root["balls"];
    if (!balls.RequireArray(kMinBallTemplates, kMaxBallTemplates)) return;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const DataNode b = balls[i];
        BallData ball;
        if (b.RequireObject()) {
            b.CheckKeys({"name", "speed", "regenTime", "radius", "color", "emission"});
            ball.name = b["name"].StringOr("Ball " + std::to_string(i + 1));
            // The lower bounds above zero also hold for substitutes: a missing speed is reported
            // and read as 0.01, not 0.
            ball.speed = static_cast<float>(b["speed"].Number(0.01, 20));
            ball.regenTime = static_cast<float>(b["regenTime"].Number(0.01, 10));
            ball.radius = static_cast<float>(b["radius"].Number(0.01, 1));
            ball.color = b["color"].Colour();
            // A ball without an emission gets black.
            ball.emission = b["emission"].ColourOr(Color::black());
        }
        out.balls.push_back(ball);
    }
}

// Each sound may be listed once. Clips are required, music is optional.
void GameDataLoader::ReadSounds(const nlohmann::json& j, const std::string& file, DataReport& report, SoundsData& out) {
    const DataNode root(j, file, report);
    if (!root.RequireObject()) return;
    root.CheckKeys({"clips", "music"});
    const DataNode clips = root["clips"];
    if (clips.RequireArray(1)) {
        // Holds the sounds already met, as the numbers of their enum values.
        std::set<int> seen;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const DataNode c = clips[i];
            SoundClipData clip;
            // An entry that is no object is dropped here, unlike in the shape and ball lists,
            // because clips are found by their sound and not by their position.
            if (!c.RequireObject()) continue;
            c.CheckKeys({"sound", "clip", "length"});
            clip.sound = SoundOf(c["sound"]);
            clip.clip = c["clip"].String();
            clip.length = static_cast<float>(c["length"].Number(0.01, 600));
            // A sound already reported stands for none: it cannot be listed twice.
            if (!report.Reported(file, c["sound"].path()) && !seen.insert(static_cast<int>(clip.sound)).second)
                c["sound"].Error(std::string("is listed twice; the first entry of ") +
                                 SoundManager::NameOf(clip.sound) + " would always win");
            // A repeated sound is reported and still added; the report, not the list, marks the
            // data as bad.
            out.clips.push_back(clip);
        }
    }
    const DataNode music = root["music"];
    // A music object must name its clip and length, while the volume may fall back to the default
    // in SoundsData.
    if (music.exists() && music.RequireObject()) {
        music.CheckKeys({"clip", "length", "volume"});
        out.music = music["clip"].String();
        out.musicLength = static_cast<float>(music["length"].Number(0.01, 3600));
        out.musicVolume = static_cast<float>(music["volume"].NumberOr(out.musicVolume, 0, 1));
    }
}

// Reads one node of the HUD tree and calls itself for the children. Most fields are optional and
// keep the WidgetData default; the name is required. `depth` is 0 at the root and grows by one
// with each generation.
void GameDataLoader::ReadWidget(const DataNode& n, WidgetData& w, int depth) {
    if (!n.RequireObject()) return;
    n.CheckKeys({"name", "role", "anchorMin", "anchorMax", "anchor", "pivot", "position", "size", "active", "image",
                 "text", "button", "group", "children"});
    w.name = n["name"].String();
    w.role = n["role"].StringOr("");
    // No role at all is normal. A role that is present must be known to HudRoles, since ReadHud
    // later matches nodes to roles by this text.
    if (!w.role.empty() && !HudRoles::Find(w.role)) n["role"].Error("is not a role of the HUD: \"" + w.role + "\"");
    // The single `anchor` sets both corners to one point and takes precedence: anchorMin and
    // anchorMax are not read when it is there.
    if (n["anchor"].exists()) {
        w.anchorMin = w.anchorMax = n["anchor"].Point();
    } else {
        w.anchorMin = n["anchorMin"].PointOr(w.anchorMin);
        w.anchorMax = n["anchorMax"].PointOr(w.anchorMax);
    }
    w.pivot = n["pivot"].PointOr(w.pivot);
    w.position = n["position"].PointOr(w.position);
    w.size = n["size"].PointOr(w.size);
    w.active = n["active"].BoolOr(true);
    const DataNode image = n["image"];
    if (image.exists() && image.RequireObject()) {
        image.CheckKeys({"sprite", "color", "raycastTarget"});
        // Presence of the object is what makes the widget an image, so an empty "image": {} still
        // gives one: white, without a sprite name and a raycast target.
        w.hasImage = true;
        w.sprite = image["sprite"].StringOr("");
        w.color = image["color"].ColourOr(Color::white());
        w.raycastTarget = image["raycastTarget"].BoolOr(true);
    }
    const DataNode text = n["text"];
    if (text.exists() && text.RequireObject()) {
        text.CheckKeys({"text", "size", "color", "align", "bold"});
        // In the same way an empty "text": {} gives a text widget, with no words yet, at size 36
        // and centred.
        w.hasText = true;
        w.text = text["text"].StringOr("");
        w.fontSize = text["size"].IntOr(36, 1, 400);
        w.textColor = text["color"].ColourOr(Color::white());
        w.alignment = AnchorOf(text["align"]);
        w.bold = text["bold"].BoolOr(false);
    }
    w.hasButton = n["button"].BoolOr(false);
    w.hasGroup = n["group"].BoolOr(false);
    const DataNode children = n["children"];
    if (children.exists() && children.RequireArray()) {
        // Bounds the recursion. A node at depth 24 still has its children read, at depth 25; a
        // `children` array on one of those is reported and left unread.
        if (depth > 24) {
            children.Error("nests deeper than 24 levels");
            return;
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A child that could not be read is added with defaults, so the indices in the tree
            // match the indices in the file.
            WidgetData c;
            ReadWidget(children[i], c, depth + 1);
            w.children.push_back(std::move(c));
        }
    }
}

namespace {

// Every node with a role, with its path in the file and its ancestors' roles.
struct RoleUse {
    // Borrowed from the widget tree, so the tree must not be changed or moved while the list of
    // uses is in use.
    const WidgetData* widget;
    std::string path;
    // Outermost first, and without the node's own role. It is a copy, because the stack it comes
    // from keeps changing during the walk.
    std::vector<std::string> ancestors;
};

// Walks the tree depth first, with `ancestors` as a shared stack. The node is recorded before its
// own role is pushed, so it does not count as its own ancestor, and the role is popped after the
// children, so siblings do not see it. Paths come out in the form DataNode uses, such as
// root.children[2].children[0].
void CollectRoles(const WidgetData& w, const std::string& path, std::vector<std::string>& ancestors,
                  std::vector<RoleUse>& out) {
    if (!w.role.empty()) out.push_back({&w, path, ancestors});
    if (!w.role.empty()) ancestors.push_back(w.role);
    for (std::size_t i = 0; i < w.children.size(); ++i)
        CollectRoles(w.children[i], path + ".children[" + std::to_string(i) + "]", ancestors, out);
    if (!w.role.empty()) ancestors.pop_back();
}

// Looks at ancestors of any distance, so plain layout nodes may stand between a part and the node
// it belongs to.
bool Inside(const RoleUse& use, const char* role) {
    for (const std::string& a : use.ancestors)
        if (a == role) return true;
    return false;
}

}  // namespace

// Reads the settings and the widget tree, then checks the roles over the whole tree: first what
// each role needs and how often it occurs, then where particular roles must sit. The role checks
// need a complete tree and are skipped when it has faults.
void GameDataLoader::ReadHud(const nlohmann::json& j, const std::string& file, DataReport& report, HudData& out) {
    const DataNode root(j, file, report);
    if (!root.RequireObject()) return;
    root.CheckKeys({"referenceResolution", "matchWidthOrHeight", "levelButtonText", "levelButtonStep",
                    "achievementRowStep", "shapeIcons", "root"});
    // Passes a limit of its own, because the default of kMaxWorld would refuse an ordinary
    // resolution such as 1080 by 1920.
    out.referenceResolution = Size2(root["referenceResolution"], 16384);
    out.matchWidthOrHeight = static_cast<float>(root["matchWidthOrHeight"].NumberOr(0.5, 0, 1));
    out.levelButtonText = root["levelButtonText"].StringOr(out.levelButtonText);
    out.levelButtonStep = root["levelButtonStep"].PointOr(out.levelButtonStep);
    out.achievementRowStep = root["achievementRowStep"].PointOr(out.achievementRowStep);
    const DataNode icons = root["shapeIcons"];
    // Only the presence of at least one picture is checked here; Load compares the number with the
    // shape levels once both files are read.
    if (icons.RequireArray(1))
        for (std::size_t i = 0; i < icons.size(); ++i) out.shapeIcons.push_back(icons[i].String());
    const DataNode tree = root["root"];
    // Returning here also avoids a complaint about every role for want of a tree.
    if (!tree.exists()) {
        tree.Error("missing; expected the HUD's widget tree");
        return;
    }
    // Comparing this count after the tree is read shows whether reading it added a problem. An
    // unknown field anywhere in the tree counts, and so puts off the role checks until it is
    // corrected.
    const int before = report.count();
    ReadWidget(tree, out.root, 0);
    // A tree that could not be read whole would report the roles of every node it lost.
    if (report.count() != before) return;

    // Every role is taken by as many nodes as it needs, and each node carries what its role needs.
    std::vector<RoleUse> uses;
    std::vector<std::string> ancestors;
    CollectRoles(out.root, "root", ancestors, uses);
    for (const HudRoles::Role& role : HudRoles::All()) {
        int n = 0;
        for (const RoleUse& use : uses) {
            if (use.widget->role != role.name) continue;
            ++n;
            const WidgetData& w = *use.widget;
            // A role that needs just an object is met by any node. For the other kinds the flag
            // set by ReadWidget must be there, so a button role on a node without "button": true
            // is reported.
            const bool has = role.need == WidgetNeed::Object || (role.need == WidgetNeed::Text && w.hasText) ||
                             (role.need == WidgetNeed::Image && w.hasImage) ||
                             (role.need == WidgetNeed::Button && w.hasButton);
            if (!has)
                report.Error(file, use.path + ".role",
                             "\"" + std::string(role.name) + "\" needs " + std::string(HudRoles::NeedName(role.need)) +
                                 (role.need == WidgetNeed::Button ? " (\"button\": true)"
                                  : role.need == WidgetNeed::Text ? " (a \"text\" object)"
                                                                  : " (an \"image\" object)"));
        }
        // A count of 0 places no demand on the number of nodes. A positive count is exact: with 2
        // expected, both 1 and 3 are reported.
        if (role.count > 0 && n != role.count)
            report.Error(file, "root",
                         "role \"" + std::string(role.name) + "\" (" + std::string(role.meaning) + ") is taken by " +
                             std::to_string(n) + (n == 1 ? " node" : " nodes") + "; expected " +
                             std::to_string(role.count));
    }
    // The parts that the code finds by position or inside a template.
    for (const RoleUse& use : uses) {
        const WidgetData& w = *use.widget;
        const std::string& r = w.role;
        // Children are counted from 0, so child 5 exists only if there are at least six.
        if (r == "levelButton" && w.children.size() < 6)
            report.Error(file, use.path + ".children",
                         "a level button needs at least 6 children; child 5 is its focus circle");
        if (r == "tutorialPointer" && w.children.size() < 2)
            report.Error(file, use.path + ".children",
                         "the tutorial pointer needs two children: 0 the pulsing circle, 1 the hand");
        // Both conditions share one message, because the panel needs its group and its first child
        // together.
        if (r == "upgradePanel" && (!w.hasGroup || w.children.empty()))
            report.Error(file, use.path, "the upgrade panel needs \"group\": true and its sheet as the first child");
        // These five belong somewhere below the achievement row. Title, icon and reward must sit
        // inside a look as well, which the next test covers; the look and the claim part have no
        // such demand.
        const bool rowPart = r == "achievementLook" || r == "achievementTitle" || r == "achievementIcon" ||
                             r == "achievementReward" || r == "achievementClaim";
        if (rowPart && !Inside(use, "achievementRow"))
            report.Error(file, use.path + ".role", "\"" + r + "\" belongs inside the node with role achievementRow");
        if ((r == "achievementTitle" || r == "achievementIcon" || r == "achievementReward") &&
            !Inside(use, "achievementLook"))
            report.Error(file, use.path + ".role", "\"" + r + "\" belongs inside a node with role achievementLook");
        if ((r == "achievementMenuInfo" || r == "achievementCupInfo") && !Inside(use, "achievementMarker"))
            report.Error(file, use.path + ".role", "\"" + r + "\" belongs inside a node with role achievementMarker");
        // Rows are told apart by their ancestor role, so the parts for ball speed and for tap
        // speed are each tied to their own row.
        if ((r == "ballSpeedButton" || r == "ballSpeedPrice" || r == "ballSpeedFree") && !Inside(use, "ballSpeedRow"))
            report.Error(file, use.path + ".role", "\"" + r + "\" belongs inside the node with role ballSpeedRow");
        if ((r == "tapSpeedButton" || r == "tapSpeedPrice") && !Inside(use, "tapSpeedRow"))
            report.Error(file, use.path + ".role", "\"" + r + "\" belongs inside the node with role tapSpeedRow");
    }
}

namespace {

// A list of road pieces of a level: its turns or its lanes.
void ReadTurns(const DataNode& turns, std::vector<TurnData>& out) {
    // A missing list is allowed and leaves `out` empty.
    if (turns.exists() && turns.RequireArray(0, kMaxPieces)) {
        for (std::size_t i = 0; i < turns.size(); ++i) {
            const DataNode t = turns[i];
            TurnData turn;
            if (t.RequireObject()) {
                t.CheckKeys({"at", "size", "level", "value", "ballDirection", "direction", "directionRot",
                             "reverseDirection", "reverseDirectionRot"});
                turn.at = WorldPoint(t["at"]);
                // The size may be left out, and TurnData's default then applies; a size that is
                // given is checked in full.
                if (t["size"].exists()) turn.size = Size2(t["size"]);
                turn.level = t["level"].Int(1, kMaxShapeLevels);
                turn.value = t["value"].Number(0, kMaxPayout);
                // The same five directions as a triangle road in a shape has, all of them
                // required.
                turn.ballDirection = t["ballDirection"].AxisDirection();
                turn.direction = t["direction"].AxisDirection();
                turn.directionRot = t["directionRot"].AxisDirection();
                turn.reverseDirection = t["reverseDirection"].AxisDirection();
                turn.reverseDirectionRot = t["reverseDirectionRot"].AxisDirection();
            }
            // A malformed piece is added with defaults, so positions in `out` match the file.
            out.push_back(turn);
        }
    }
}

}  // namespace

// Copies one level file block by block and then hands the whole to CheckLevel. A block that is
// missing or mistyped is reported, if it is required, and skipped, so the others are still read
// and one pass can show faults in all of them.
void GameDataLoader::ReadLevel(const nlohmann::json& j, const std::string& file, DataReport& report, LevelData& out) {
    out.file = file;
    const DataNode root(j, file, report);
    if (!root.RequireObject()) return;
    root.CheckKeys({"name", "nextLevelPrice", "board", "pipe", "holes", "killZones", "spawnPoint", "flaps", "turns",
                    "lanes", "prices", "effects", "timers", "camera", "backgrounds", "colors"});
    // A level without a name is called by its file name.
    out.name = root["name"].StringOr(file);
    out.nextLevelPrice = root["nextLevelPrice"].Number(0.01, kMaxGold);

    const DataNode board = root["board"];
    if (board.RequireObject()) {
        board.CheckKeys({"columns", "rows", "cellSize", "origin", "socketScale", "socketDepth", "socketOrder"});
        // The two nodes are kept so that their paths can be looked up in the report below.
        const DataNode columns = board["columns"], rows = board["rows"];
        out.board.columns = columns.Int(1, kMaxBoardSide);
        out.board.rows = rows.Int(1, kMaxBoardSide);
        // A board size already reported gives no range to hold the sockets to: each would be
        // reported again.
        const int lastColumn = report.Reported(file, columns.path()) ? kMaxBoardSide - 1 : out.board.columns - 1;
        // With 7 valid rows the highest index is 6. If `rows` was reported, the limit is 63, the
        // highest index on the largest board allowed.
        const int lastRow = report.Reported(file, rows.path()) ? kMaxBoardSide - 1 : out.board.rows - 1;
        out.board.cellSize = static_cast<float>(board["cellSize"].Number(0.1, 10));
        out.board.origin = WorldPoint(board["origin"]);
        out.board.socketScale = static_cast<float>(board["socketScale"].Number(0.01, 10));
        out.board.socketDepth = static_cast<float>(board["socketDepth"].NumberOr(0.5, 0.05, 5));
        const DataNode order = board["socketOrder"];
        if (order.RequireArray(1)) {
            std::set<std::pair<int, int>> seen;
            for (std::size_t i = 0; i < order.size(); ++i) {
                const DataNode cell = order[i];
                CellData c;
                // A cell that is no pair is reported and still takes its place with default
                // values. The order matters to the tutorial, which refers to sockets by their
                // position in this list.
                if (cell.RequireArray(2, 2)) {
                    c.column = cell[0].Int(0, lastColumn);
                    c.row = cell[1].Int(0, lastRow);
                    if (!seen.insert({c.column, c.row}).second)
                        cell.Error("socket X:" + std::to_string(c.column) + " Y:" + std::to_string(c.row) +
                                   " is listed twice; each socket has one place in the order");
                }
                out.board.socketOrder.push_back(c);
            }
            // One message is enough, so the loop stops at the first entry that does not exist.
            // With 40 sockets, entries 0 and 33 are there and 41 is not.
            for (int need : kTutorialSockets)
                if (static_cast<int>(order.size()) <= need) {
                    order.Error("has " + Count(order.size(), "socket", "sockets") + "; the tutorial uses entries 0, " +
                                "33 and 41, so entry " + std::to_string(need) +
                                " must exist (at least 42 sockets in the order)");
                    break;
                }
        }
    }

    const DataNode pipe = root["pipe"];
    if (pipe.RequireObject()) {
        pipe.CheckKeys({"slots", "corners", "triggerTime"});
        const DataNode slots = pipe["slots"];
        if (slots.RequireArray(1, kMaxPieces))
            for (std::size_t i = 0; i < slots.size(); ++i) out.pipe.slots.push_back(WorldPoint(slots[i]));
        // The order of the corners carries meaning. BoardDressing takes the left side from corner
        // 0, the bottom from corner 1, the right side from corner 2 and the top from corner 3, so
        // reordering them in the data bends the drawn pipe.
        const DataNode corners = pipe["corners"];
        if (corners.RequireArray(4, 4))
            for (std::size_t i = 0; i < 4; ++i) out.pipe.corners[i] = WorldPoint(corners[i]);
        out.pipe.triggerTime = static_cast<float>(pipe["triggerTime"].NumberOr(2, 0.1, 60));
    }

    const DataNode holes = root["holes"];
    if (holes.RequireArray(1, kMaxHoles)) {
        for (std::size_t i = 0; i < holes.size(); ++i) {
            const DataNode h = holes[i];
            HoleData hole;
            if (h.RequireObject()) {
                h.CheckKeys({"at", "size", "type"});
                hole.at = WorldPoint(h["at"]);
                hole.size = Size2(h["size"]);
                hole.type = HoleTypeOf(h["type"]);
                // A hole is compared with those before it, so each pair is tested once, and the
                // limit of 64 holes keeps that to 2016 comparisons. The first overlap found ends
                // the search.
                for (std::size_t k = 0; k < out.holes.size(); ++k)
                    if (Overlap(hole.at, hole.size, out.holes[k].at, out.holes[k].size)) {
                        h.Error("overlaps holes[" + std::to_string(k) +
                                "]; a ball over both would be sent two ways at once");
                        break;
                    }
            }
            // Added after the comparison, so that a hole is not tested against itself.
            out.holes.push_back(hole);
        }
    }
    const DataNode zones = root["killZones"];
    // The list itself is required but may be empty, whereas flaps, turns and lanes may be left out
    // altogether.
    if (zones.RequireArray(0, kMaxPieces)) {
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const DataNode z = zones[i];
            ZoneData zone;
            if (z.RequireObject()) {
                z.CheckKeys({"at", "size"});
                zone.at = WorldPoint(z["at"]);
                zone.size = Size2(z["size"]);
            }
            out.killZones.push_back(zone);
        }
    }
    out.spawnPoint = WorldPoint(root["spawnPoint"]);
    const DataNode flaps = root["flaps"];
    if (flaps.exists() && flaps.RequireArray(0, kMaxPieces)) {
        for (std::size_t i = 0; i < flaps.size(); ++i) {
            const DataNode f = flaps[i];
            FlapData flap;
            if (f.RequireObject()) {
                f.CheckKeys({"type", "at", "value"});
                const std::string type = f["type"].String();
                // An exit sets the flag; "entry" leaves it as FlapData has it. An empty type was
                // already reported by String.
                if (type == "exit")
                    flap.exit = true;
                else if (type != "entry" && !type.empty())
                    f["type"].Error("expected \"entry\" or \"exit\", found \"" + type + "\"");
                flap.at = WorldPoint(f["at"]);
                flap.value = f["value"].Number(0, kMaxPayout);
            }
            out.flaps.push_back(flap);
        }
    }
    // Both lists share one format. The order of the turns counts: BoardDressing draws the track
    // through them in the order of the file, whereas each lane is drawn on its own.
    ReadTurns(root["turns"], out.turns);
    ReadTurns(root["lanes"], out.lanes);

    const DataNode prices = root["prices"];
    // When the block is present, all seven tables are required. A table that fails stays empty,
    // and CheckLevel leaves it out.
    if (prices.RequireObject()) {
        prices.CheckKeys({"shape", "ball", "income", "inheritIncome", "ballSpeed", "tapSpeed", "offline"});
        out.prices.shape = Prices(prices["shape"]);
        out.prices.ball = Prices(prices["ball"]);
        out.prices.income = Prices(prices["income"]);
        out.prices.inheritIncome = Prices(prices["inheritIncome"]);
        out.prices.ballSpeed = Prices(prices["ballSpeed"]);
        out.prices.tapSpeed = Prices(prices["tapSpeed"]);
        out.prices.offline = Prices(prices["offline"]);
    }
    const DataNode effects = root["effects"];
    if (effects.RequireObject()) {
        // There are five tables here against seven of prices: shape and ball have a price but no
        // effect.
        effects.CheckKeys({"income", "inheritIncome", "ballSpeed", "tapSpeed", "offline"});
        out.effects.income = effects["income"].Numbers(1, 0, kMaxPercent, kMaxTableEntries);
        out.effects.inheritIncome = effects["inheritIncome"].Numbers(1, 0, kMaxPercent, kMaxTableEntries);
        // The two speed tables start above zero, ball speed at 0.01 and tap speed at 1, while
        // bonuses and offline gold may be 0.
        out.effects.ballSpeed = effects["ballSpeed"].Numbers(1, 0.01, 20, kMaxTableEntries);
        out.effects.tapSpeed = effects["tapSpeed"].Numbers(1, 1, 20, kMaxTableEntries);
        out.effects.offline = effects["offline"].Numbers(1, 0, kMaxGold, kMaxTableEntries);
    }
    const DataNode timers = root["timers"];
    if (timers.RequireObject()) {
        timers.CheckKeys({"keepShape", "balloon", "freeOffers", "inheritedOffers", "interstitialButton", "ratePrompt"});
        // The lower bound of 0.1 keeps a timer above zero even when it is missing and a substitute
        // is used.
        out.timers.keepShape = static_cast<float>(timers["keepShape"].Number(0.1, kMaxTimer));
        out.timers.balloon = static_cast<float>(timers["balloon"].Number(0.1, kMaxTimer));
        out.timers.freeOffers = static_cast<float>(timers["freeOffers"].Number(0.1, kMaxTimer));
        out.timers.inheritedOffers = static_cast<float>(timers["inheritedOffers"].Number(0.1, kMaxTimer));
        out.timers.interstitialButton = static_cast<float>(timers["interstitialButton"].Number(0.1, kMaxTimer));
        out.timers.ratePrompt = static_cast<float>(timers["ratePrompt"].Number(0.1, kMaxTimer));
    }
    const DataNode camera = root["camera"];
    if (camera.RequireObject()) {
        camera.CheckKeys({"position", "euler", "horizontalFOV", "backgroundColor"});
        out.camera.position = camera["position"].Vector();
        // The limit is a distance and not a bound on each coordinate: [800, 800, 0] lies about
        // 1131 from the origin and is reported.
        if (out.camera.position.magnitude() > kMaxWorld)
            camera["position"].Error("expected a position within " + Num(kMaxWorld) + " of the origin");
        out.camera.euler = camera["euler"].VectorOr({});
        // The angle stays below 180 degrees, where the tangent of half the angle that a
        // perspective view depends on has no finite value.
        out.camera.horizontalFOV = static_cast<float>(camera["horizontalFOV"].Number(1, 170));
        out.camera.backgroundColor = camera["backgroundColor"].ColourOr(out.camera.backgroundColor);
    }
    const DataNode backgrounds = root["backgrounds"];
    if (backgrounds.RequireArray(1, kMaxPieces))
        for (std::size_t i = 0; i < backgrounds.size(); ++i) out.backgrounds.push_back(backgrounds[i].Colour());
    const DataNode colors = root["colors"];
    // Colours may be left out as a block or singly; LevelData's own colours fill the gaps.
    if (colors.exists() && colors.RequireObject()) {
        colors.CheckKeys({"board", "socket", "pipe"});
        out.boardColor = colors["board"].ColourOr(out.boardColor);
        out.socketColor = colors["socket"].ColourOr(out.socketColor);
        out.pipeColor = colors["pipe"].ColourOr(out.pipeColor);
    }
    // Runs last because its rules compare blocks with each other. It also runs after errors, which
    // is why it tests for empty tables and lists first.
    CheckLevel(root, out);
}

// Holds the rules between blocks of one level. The values come from `level`; `root` serves to
// place a message at the right path and to tell whether the spawn point was given.
void GameDataLoader::CheckLevel(const DataNode& root, const LevelData& level) {
    const DataNode prices = root["prices"];
    const DataNode effects = root["effects"];
    // The tutorial buys its three shapes with no gold.
    if (!level.prices.shape.empty() && level.prices.shape[0] != 0)
        prices["shape"][0].Error("expected 0: the tutorial buys its shapes with no gold, found " +
                                 nlohmann::json(level.prices.shape[0]).dump());
    // A ball arriving in the pipe needs a free slot: the level starts with (ball level + 1) balls.
    if (!level.prices.ball.empty() && !level.pipe.slots.empty() && level.pipe.slots.size() < level.prices.ball.size())
        root["pipe"]["slots"].Error(
            "has " + Count(level.pipe.slots.size(), "slot", "slots") + "; the ball price table (prices.ball) has " +
            Count(level.prices.ball.size(), "entry", "entries") + " and the pipe needs a slot for each");
    struct Pair {
        // The vectors are held by reference into `level`, so a Pair is for use within this call.
        const char* name;
        const std::vector<double>& price;
        const std::vector<double>& effect;
    };
    // The names double as keys under `prices` and `effects` in the file, so they must match the
    // keys that ReadLevel reads.
    const Pair pairs[] = {{"income", level.prices.income, level.effects.income},
                          {"inheritIncome", level.prices.inheritIncome, level.effects.inheritIncome},
                          {"ballSpeed", level.prices.ballSpeed, level.effects.ballSpeed},
                          {"tapSpeed", level.prices.tapSpeed, level.effects.tapSpeed},
                          {"offline", level.prices.offline, level.effects.offline}};
    // Surplus effects are allowed: 10 prices with 12 effects pass, 10 with 9 are reported. An
    // empty table is skipped because it was already reported or its block was not read.
    for (const Pair& p : pairs)
        if (!p.price.empty() && !p.effect.empty() && p.effect.size() < p.price.size())
            effects[p.name].Error("has " + Count(p.effect.size(), "entry", "entries") + "; the price table prices." +
                                  p.name + " has " + Count(p.price.size(), "entry", "entries") +
                                  " and every upgrade level needs its effect");
    // A new ball falls straight down from the spawn point until it meets a hole, and no kill
    // zone may stand in its way.
    if (!level.holes.empty() && root["spawnPoint"].exists()) {
        const Vector2 s = level.spawnPoint;
        // Marks that no hole was found. It lies far below the world's range of -1000 to 1000, so
        // no hole within that range can produce it.
        float holeTop = -1e30f;
        // Of the holes whose width spans the spawn point's x and whose centre lies below it, the
        // highest top edge wins, since the ball meets that one first. For a spawn point at (0, 5)
        // and holes of size 1 by 1 at (0, -3) and (0, 1), the tops are -2.5 and 1.5, so holeTop is
        // 1.5.
        for (const HoleData& h : level.holes)
            if (std::fabs(s.x - h.at.x) <= h.size.x / 2 && h.at.y < s.y)
                holeTop = std::max(holeTop, h.at.y + h.size.y / 2);
        // Exact comparison works because the marker is either untouched or replaced.
        if (holeTop == -1e30f) {
            root["spawnPoint"].Error(
                "no pipe hole lies straight below it; a new ball falls from here until it "
                "meets a hole");
        } else {
            for (std::size_t i = 0; i < level.killZones.size(); ++i) {
                const ZoneData& z = level.killZones[i];
                // The zone is widened by 0.2 on each side. With the spawn point at x = 0, a zone 2
                // wide at x = 1.1 is across the path, as 1.1 is within 1 + 0.2; at x = 1.3 it is
                // clear of it.
                const bool across = std::fabs(s.x - z.at.x) <= z.size.x / 2 + 0.2f;
                // The zone's height must meet the stretch from the spawn point, plus 0.2, down to
                // holeTop. With the spawn point at y = 5 and holeTop 1.5, a zone from 2.5 to 3.5
                // is in the way, and one whose top is at 0.5 lies below the hole's edge and
                // passes.
                const bool between = z.at.y - z.size.y / 2 <= s.y + 0.2f && z.at.y + z.size.y / 2 >= holeTop;
                if (across && between)
                    root["spawnPoint"].Error("a new ball falls from here through the kill zone killZones[" +
                                             std::to_string(i) +
                                             "] before it reaches the hole below; it would be "
                                             "destroyed and made again for ever");
            }
        }
    }
}

}  // namespace rg
