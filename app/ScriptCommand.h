#pragma once

#include <string>

#include "app/DumpPath.h"
#include "platform/input/KeyCode.h"

namespace rg {

// One line of an automation script, checked and ready to run.
struct ScriptCommand {
    enum class Kind {
        Wait,              // wait SECONDS
        Frames,            // frames N
        Tap,               // tap X Y
        Touch,             // touch X Y
        Drag,              // drag X1 Y1 X2 Y2 [SECONDS]
        DragSocket,        // drag-socket NAME1 NAME2 [SECONDS]
        Press,             // press BUTTON
        Key,               // key NAME
        Set,               // set KEY int|float|string VALUE
        Now,               // now YYYY-MM-DD HH:MM:SS
        Dump,              // dump
        Expect,            // expect PATH OP VALUE
        ExpectInvariants,  // expect invariants
        Screenshot,        // screenshot PATH
        WindowSize,        // window-size WIDTH HEIGHT
        Restart,           // restart
        Ads,               // ads shown|skipped|declined
        Quit               // quit
    };
    enum class ValueType { Int, Float, String };
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, NotContains };

    Kind kind = Kind::Quit;
    int line = 0;               // 1-based line in the script file
    std::string source;         // the line as written
    double seconds = 0;         // wait, drag, drag-socket
    int frames = 0;             // frames
    int width = 0, height = 0;  // window-size, in window points
    double x1 = 0, y1 = 0;      // tap, touch, drag: screen fractions, origin top-left
    double x2 = 0, y2 = 0;      // drag
    std::string name;           // press, drag-socket (first), set (key), screenshot (path), now (moment)
    std::string name2;          // drag-socket (second)
    KeyCode key = KeyCode::None;
    ValueType valueType = ValueType::String;
    long long intValue = 0;
    double floatValue = 0;
    std::string value;         // set string value; expect value as written
    bool valueQuoted = false;  // expect: the value was written in quotes, so it is text
    DumpPath path;             // expect
    Op op = Op::Equal;         // expect

    // The command word of a kind ("drag-socket").
    static const char* KindName(Kind kind);
    // The operator as written ("<=").
    static const char* OpName(Op op);
};

}  // namespace rg
