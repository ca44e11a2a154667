#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ScriptCommand.h"

namespace rg {

// The test of an `expect` line: the actual value from the dump against the value written in
// the script.
//
// How the written value is read depends on the actual value: against a number it must be a
// number (equal to within a few units in the last place, so 0.1 + 0.2 equals 0.3 while one
// unit on 10^15 still counts); against a text it is text; against true/false it must be true
// or false; against null, null; against an array or object it is JSON text.
// <, <=, > and >= compare numbers only. `contains` finds text in a text, an element in an
// array or a key in an object; `!contains` is its negation.
class Expectation {
public:
    // Whether the test holds; when it does not, `why` says what went wrong if it was not
    // simply a different value (a value of the wrong kind, an operator that does not apply).
    static bool Check(const std::optional<nlohmann::ordered_json>& actual, ScriptCommand::Op op,
                      const std::string& expected, bool expectedQuoted, std::string& why);

    // A value as it is shown in a message: JSON text, or "(missing)".
    static std::string Show(const std::optional<nlohmann::ordered_json>& value);

private:
    // The written value read against the kind of `like`; nothing when it cannot be.
    static std::optional<nlohmann::ordered_json> ReadAs(const nlohmann::ordered_json& like, const std::string& text,
                                                        bool quoted, std::string& why);
    static bool Equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
};

}  // namespace rg
