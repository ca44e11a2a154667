/*
 * Checks what ScriptParser makes of script texts and files without running a command. Good texts
 * go through ParseOk and are compared field by field; bad ones come from a table, one test per
 * row, and must give no script but an error that starts with the file and the line. The Load tests
 * write real files below the test temp directory, and one of them needs a POSIX system for its
 * FIFO and device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScriptParser.h"

namespace rg {
namespace {

using Kind = ScriptCommand::Kind;
using Op = ScriptCommand::Op;

// A text that does not parse is recorded as a failure but still returns an empty Script, so a
// caller must assert the number of commands before it indexes them.
Script ParseOk(const std::string& text) {
    std::string error;
    auto script = ScriptParser::Parse(text, "t.rgs", error);
    EXPECT_TRUE(script) << error;
    return script ? *script : Script{};
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    const Script s = ParseOk(
        "# set-up\n"
        "\n"
        "wait 3.5\n"
        "frames 12   # trailing comment\n"
        "tap 0.5 0\n"
        "drag 0 0.25 1 1\n"
        "drag 0.1 0.2 0.3 0.4 2\n"
        "drag-socket Socket1 \"Socket 2\"\n"
        "drag-socket A B 0.5\n"
        "press SpawnShape\n"
        "key escape\n"
        "set _gold float 12.5\n"
        "set _curLevel int -3\n"
        "set name string \"two words # not a comment\"\n"
        "now 2026-01-31 08:00:00\n"
        "dump\n"
        "expect board[0].level >= 2\n"
        "expect texts.Gold == \"$ 10\"\n"
        "expect panels !contains upgradePanel\n"
        "screenshot out/a.png\n"
        "window-size 1920 1080\n"
        "restart\n"
        "ads declined\n"
        "\t quit \r\n");
    // The text has 24 lines; the comment line and the empty one give no command, which leaves 22.
    ASSERT_EQ(s.commands.size(), 22u);
    const auto& c = s.commands;
    EXPECT_EQ(s.file, "t.rgs");

    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 3.5);
    EXPECT_EQ(c[1].kind, Kind::Frames);
    EXPECT_EQ(c[1].frames, 12);
    // source keeps the line as it was written, trailing comment included, though the comment has
    // no part in the arguments.
    EXPECT_EQ(c[1].source, "frames 12   # trailing comment");
    EXPECT_EQ(c[2].kind, Kind::Tap);
    EXPECT_DOUBLE_EQ(c[2].x1, 0.5);
    EXPECT_DOUBLE_EQ(c[2].y1, 0);
    EXPECT_EQ(c[3].kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(c[3].y1, 0.25);
    EXPECT_DOUBLE_EQ(c[3].x2, 1);
    EXPECT_DOUBLE_EQ(c[3].seconds, 0.3);  // the default length of a drag
    EXPECT_DOUBLE_EQ(c[4].seconds, 2);
    EXPECT_EQ(c[5].kind, Kind::DragSocket);
    EXPECT_EQ(c[5].name, "Socket1");
    EXPECT_EQ(c[5].name2, "Socket 2");
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.5);
    EXPECT_EQ(c[7].kind, Kind::Press);
    EXPECT_EQ(c[7].name, "SpawnShape");
    EXPECT_EQ(c[8].kind, Kind::Key);
    // The key name is accepted in lower case too; the executor's tests write it as Escape.
    EXPECT_EQ(c[8].key, KeyCode::Escape);
    EXPECT_EQ(c[9].kind, Kind::Set);
    EXPECT_EQ(c[9].valueType, ScriptCommand::ValueType::Float);
    EXPECT_DOUBLE_EQ(c[9].floatValue, 12.5);
    EXPECT_EQ(c[10].valueType, ScriptCommand::ValueType::Int);
    EXPECT_EQ(c[10].intValue, -3);
    EXPECT_EQ(c[11].valueType, ScriptCommand::ValueType::String);
    // Inside quotes a # is part of the value and does not start a comment.
    EXPECT_EQ(c[11].value, "two words # not a comment");
    EXPECT_EQ(c[12].kind, Kind::Now);
    // The date and the time are separate words in the script and are joined again with one space.
    EXPECT_EQ(c[12].name, "2026-01-31 08:00:00");
    EXPECT_EQ(c[13].kind, Kind::Dump);
    EXPECT_EQ(c[14].kind, Kind::Expect);
    EXPECT_EQ(c[14].path.text(), "board[0].level");
    EXPECT_EQ(c[14].op, Op::GreaterEqual);
    // The right-hand side stays text at this stage. valueQuoted records whether it was quoted, so
    // that a plain 2 can be told from a quoted one.
    EXPECT_EQ(c[14].value, "2");
    EXPECT_FALSE(c[14].valueQuoted);
    EXPECT_EQ(c[15].value, "$ 10");
    EXPECT_TRUE(c[15].valueQuoted);
    EXPECT_EQ(c[16].op, Op::NotContains);
    EXPECT_EQ(c[17].kind, Kind::Screenshot);
    EXPECT_EQ(c[17].name, "out/a.png");
    EXPECT_EQ(c[18].kind, Kind::WindowSize);
    EXPECT_EQ(c[18].width, 1920);
    EXPECT_EQ(c[18].height, 1080);
    EXPECT_EQ(c[19].kind, Kind::Restart);
    EXPECT_EQ(c[20].kind, Kind::Ads);
    EXPECT_EQ(c[20].name, "declined");
    EXPECT_EQ(c[21].kind, Kind::Quit);
    // The tab, the spaces and the carriage return around quit are dropped, so files with Windows
    // line ends can be read.
    EXPECT_EQ(c[21].line, 24);
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    EXPECT_TRUE(ParseOk("").commands.empty());
    // A line of nothing but spaces is treated like an empty one.
    EXPECT_TRUE(ParseOk("\n\n# nothing\n   \n").commands.empty());
}

TEST(ScriptParser, ReadsEveryOperator) {
    const std::pair<const char*, Op> ops[] = {{"==", Op::Equal},
                                              {"!=", Op::NotEqual},
                                              {"<", Op::Less},
                                              {"<=", Op::LessEqual},
                                              {">", Op::Greater},
                                              {">=", Op::GreaterEqual},
                                              {"contains", Op::Contains},
                                              {"!contains", Op::NotContains}};
    for (const auto& [word, op] : ops) {
        // There is no line break at the end of this text, so the last line must be read without
        // one as well.
        Script s = ParseOk(std::string("expect gold ") + word + " 1");
        ASSERT_EQ(s.commands.size(), 1u);
        EXPECT_EQ(s.commands[0].op, op) << word;
    }
}

// One row of the table below: a script, the line that must be blamed, counted from 1, and words
// the message must hold.
struct BadLine {
    const char* text;
    int line;
    const char* message;  // part of the message
};

class ScriptParserErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserErrors, NameTheFileTheLineAndTheFault) {
    const BadLine& bad = GetParam();
    std::string error;
    auto script = ScriptParser::Parse(bad.text, "dir/s.rgs", error);
    EXPECT_FALSE(script);
    const std::string where = "dir/s.rgs:" + std::to_string(bad.line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the error begins with the place.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(bad.message), std::string::npos) << error;
}

// Near neighbours in the table test different limits. 99999999999 does not fit an int and is
// refused as no whole number, while 2000000000 fits but is above 31536000 s * 60 frames =
// 1892160000. 3000000000 is above the 2147483647 that 32 signed bits hold. A quoted "invariants"
// is an ordinary argument, not the special word, so its expect lacks an operator and a value. The
// rows with two good lines or empty lines in front show that the right line is named, not just the
// first.
const BadLine kBadLines[] = {
    {"wait 1\nfly 2\n", 2, "unknown command 'fly'"},
    {"wait\n", 1, "wait expects SECONDS, got 0 arguments"},
    {"wait -1\n", 1, "SECONDS must be a number of 0 or more, not '-1'"},
    {"wait 3s\n", 1, "not '3s'"},
    {"wait nan\n", 1, "not 'nan'"},
    {"frames 1.5\n", 1, "N must be a whole number"},
    {"frames -2\n", 1, "N must be a whole number"},
    {"frames 99999999999\n", 1, "N must be a whole number"},
    {"frames 2000000000\n", 1, "at most 1892160000 (a simulated year)"},
    {"wait 1e300\n", 1, "at most 31536000 (a simulated year), not '1e300'"},
    {"drag 0 0 1 1 1e300\n", 1, "at most 31536000 (a simulated year)"},
    {"drag-socket A B 4e7\n", 1, "at most 31536000 (a simulated year)"},
    {"\n\ntap 0.5\n", 3, "tap expects X Y, got 1 argument"},
    {"tap 1.5 0\n", 1, "X must be a screen fraction from 0 to 1, not '1.5'"},
    {"tap 0 -0.1\n", 1, "Y must be a screen fraction"},
    {"drag 0 0 1\n", 1, "drag expects X1 Y1 X2 Y2 [SECONDS]"},
    {"drag 0 0 1 2\n", 1, "Y2 must be a screen fraction"},
    {"drag 0 0 1 1 0\n", 1, "SECONDS must be a number above 0"},
    {"drag-socket A\n", 1, "drag-socket expects NAME1 NAME2 [SECONDS]"},
    {"drag-socket A B C\n", 1, "SECONDS must be a number above 0, not 'C'"},
    {"press\n", 1, "press expects BUTTON"},
    {"window-size 1920\n", 1, "window-size expects WIDTH HEIGHT"},
    {"window-size 20 1080\n", 1, "from 64 to 8192, not '20 1080'"},
    {"restart now\n", 1, "restart expects no argument"},
    {"ads sometimes\n", 1, "ads expects shown, skipped or declined, not 'sometimes'"},
    {"window-size 1920.5 1080\n", 1, "whole numbers of window points"},
    {"press Buy Ball\n", 1, "put quotes around a value with spaces"},
    {"key Hyper\n", 1, "unknown key 'Hyper'"},
    {"key None\n", 1, "unknown key 'None'"},
    {"set _gold double 1\n", 1, "the type must be int, float or string, not 'double'"},
    {"set _gold int 1.5\n", 1, "'1.5' is not a whole number"},
    {"set _gold int 3000000000\n", 1, "fits 32 bits"},
    {"set _gold float lots\n", 1, "'lots' is not a number"},
    {"set _gold int\n", 1, "set expects KEY int|float|string VALUE"},
    {"set \"\" int 1\n", 1, "set needs a key name"},
    {"now tomorrow\n", 1, "now expects a moment like 2026-01-31 08:00:00, not 'tomorrow'"},
    {"now 2026-02-30 08:00:00\n", 1, "not '2026-02-30 08:00:00'"},
    {"dump now\n", 1, "dump expects no arguments, got 1 argument"},
    {"quit 0\n", 1, "quit expects no arguments"},
    {"expect gold 5\n", 1, "expect expects PATH OP VALUE or invariants, got 2 arguments"},
    {"expect \"invariants\"\n", 1, "expect expects PATH OP VALUE or invariants, got 1 argument"},
    {"expect gold =~ 5\n", 1, "unknown operator '=~'"},
    {"expect gold == 5 6\n", 1, "put quotes around a value with spaces"},
    {"expect board[x].level == 1\n", 1, "expected an index like [0]"},
    {"expect board..level == 1\n", 1, "empty name in path"},
    {"expect .gold == 1\n", 1, "empty name in path"},
    {"expect gold. == 1\n", 1, "ends with '.'"},
    {"expect store[\"a] == 1\n", 1, "unclosed [\"...\"]"},
    {"expect board[0]level == 1\n", 1, "expected '.' or '[' after ']'"},
    {"screenshot \"\"\n", 1, "screenshot needs a file path"},
    {"press \"Spawn\n", 1, "unclosed quote"},
    {"press \"Spawn\"x\n", 1, "a closing quote must end its word"},
};
// Makes a separate test of each row, so a new fault needs only a new row.
INSTANTIATE_TEST_SUITE_P(AllFaults, ScriptParserErrors, ::testing::ValuesIn(kBadLines));

TEST(ScriptParser, LoadsAFileAndNamesAnUnreadableOne) {
    const std::string path = ::testing::TempDir() + "rollgold_parser_load.rgs";
    {
        // The inner block closes the stream, so the text is on disk before Load opens the file.
        std::ofstream out(path);
        out << "frames 2\nquit\n";
    }
    std::string error;
    auto script = ScriptParser::Load(path, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->file, path);
    EXPECT_EQ(script->commands.size(), 2u);
    std::remove(path.c_str());

    // The same path, now deleted. The error names the file without a line number, since the fault
    // lies in no line.
    EXPECT_FALSE(ScriptParser::Load(path, error));
    EXPECT_EQ(error, path + ": cannot read the script file");
}

TEST(ScriptParser, RefusesAPathThatIsNotAReadableTextFileUnread) {
    const std::string dir = ::testing::TempDir() + "rollgold_parser_paths";
    // Clears what a broken-off run may have left; mkfifo would fail on a FIFO that already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/fifo.rgs", nul = dir + "/nul.rgs", big = dir + "/big.rgs";
    // Nobody writes to this FIFO, so an ordinary open for reading would wait forever. Load has to
    // look at the kind of file first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The length is given because the literal holds a NUL, where the string would otherwise end: 9
    // bytes, the NUL at offset 9, then 5 more make 15.
    std::ofstream(nul, std::ios::binary) << std::string("frames 1\n\0quit\n", 15);
    // One byte over the limit, and all of it #, so its size is the only thing wrong with it: as
    // text it would be one long comment.
    std::ofstream(big, std::ios::binary) << std::string(ScriptParser::kMaxFileBytes + 1, '#');
    // /dev/zero has no end, so a reader that went on to the end of the file would not return. The
    // name of 300 letters is over the 255 bytes that Linux allows for one name, and the reason is
    // the system's own text.
    const struct {
        std::string path, why;
    } cases[] = {{dir, "it is a directory"},
                 {fifo, "it is a FIFO"},
                 {"/dev/zero", "it is a device"},
                 {nul, "holds a NUL byte at offset 9"},
                 {big, "bytes; at most 16777216 are read"},
                 {dir + "/" + std::string(300, 'x') + "/s.rgs", "File name too long"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptParser::Load(c.path, error)) << c.path;
        EXPECT_EQ(error.rfind(c.path + ": cannot read the script file (", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // An assertion that fails above leaves before this line; the removal at the start of the test
    // then cleans up in the next run.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rg
