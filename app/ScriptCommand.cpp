/*
 * Maps the kinds and comparison operators of script commands back to the words used in a script,
 * for use in messages. Both lookups are plain switches that return string literals, so the caller
 * owns nothing and the pointers stay valid for the whole run.
 */
#include "app/ScriptCommand.h"

namespace rg {

const char* ScriptCommand::KindName(Kind kind) {
    switch (kind) {
        case Kind::Wait:
            return "wait";
        case Kind::Frames:
            return "frames";
        case Kind::Tap:
            return "tap";
        case Kind::Touch:
            return "touch";
        case Kind::Drag:
            return "drag";
        case Kind::DragSocket:
            return "drag-socket";
        case Kind::Press:
            return "press";
        case Kind::Key:
            return "key";
        case Kind::Set:
            return "set";
        case Kind::Now:
            return "now";
        case Kind::Dump:
            return "dump";
        case Kind::Expect:
        // Both forms begin with the same word in a script, so they share a name.
        case Kind::ExpectInvariants:
            return "expect";
        case Kind::Screenshot:
            return "screenshot";
        case Kind::WindowSize:
            return "window-size";
        case Kind::Restart:
            return "restart";
        case Kind::Ads:
            return "ads";
        case Kind::Quit:
            return "quit";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the caller still gets a
    // printable string.
    return "?";
}

const char* ScriptCommand::OpName(Op op) {
    switch (op) {
        case Op::Equal:
            return "==";
        case Op::NotEqual:
            return "!=";
        case Op::Less:
            return "<";
        case Op::LessEqual:
            return "<=";
        case Op::Greater:
            return ">";
        case Op::GreaterEqual:
            return ">=";
        case Op::Contains:
            return "contains";
        case Op::NotContains:
            return "!contains";
    }
    // As in KindName, the fallback keeps the result from ever being null.
    return "?";
}

}  // namespace rg
