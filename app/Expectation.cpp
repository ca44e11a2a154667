/*
 * Decides whether a value from the dump passes a scripted test, and renders values as text for
 * messages. Check turns away a missing value first, then picks a branch by operator. Equality and
 * array search go through ReadAs, which shapes the written text to the kind of the actual value,
 * and then through Equal; the ordering operators parse a number directly. No state is kept between
 * calls: the result is the return value plus the reason in why.
 */
#include "app/Expectation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rg {

namespace {
using json = nlohmann::ordered_json;

// The whole text must be one finite number: "12" passes, while "12x" leaves end short of the last
// character and "1e999" overflows to infinity, so both give nothing.
std::optional<double> ReadNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::string Expectation::Show(const std::optional<json>& value) {
    if (!value) return "(missing)";
    // Compact JSON on one line. The replace handler substitutes invalid UTF-8, where the default
    // handler would throw while a message is being built.
    return value->dump(-1, ' ', false, json::error_handler_t::replace);
}

bool Expectation::Equal(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        // Integers and fractions meet as doubles, so 1 equals 1.0. The tolerance grows with the
        // larger magnitude: at 10^15 it is about 0.89, so a difference of 1 still fails.
        double x = a.get<double>(), y = b.get<double>();
        // A few units in the last place: 0.1 + 0.2 equals 0.3, one unit on 10^15 still counts.
        return x == y ||
               std::fabs(x - y) <= 4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(x), std::fabs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Equal(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Members are looked up by key because the == of ordered_json also compares their
            // order. With equal sizes and unique keys, finding each key of a in b is enough.
            auto other = b.find(it.key());
            if (other == b.end() || !Equal(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// The order of the tests matters: text accepts anything, quoted or not, so it comes before the
// refusal of quotes. Each failing path sets why, which Check relies on.
std::optional<json> Expectation::ReadAs(const json& like, const std::string& text, bool quoted, std::string& why) {
    if (like.is_string()) return json(text);
    if (quoted) {
        why = "a quoted value is text, the actual value is not";
        return std::nullopt;
    }
    if (like.is_number()) {
        if (auto v = ReadNumber(text)) return json(*v);
        why = "'" + text + "' is not a number";
        return std::nullopt;
    }
    if (like.is_boolean()) {
        if (text == "true") return json(true);
        if (text == "false") return json(false);
        why = "'" + text + "' is not true or false";
        return std::nullopt;
    }
    if (like.is_null()) {
        if (text == "null") return json(nullptr);
        why = "the actual value is null";
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        why = "'" + text + "' is not JSON";
        return std::nullopt;
    }
    return parsed;
}

bool Expectation::Check(const std::optional<json>& actual, ScriptCommand::Op op, const std::string& expected,
                        bool expectedQuoted, std::string& why) {
    using Op = ScriptCommand::Op;
    why.clear();
    // A missing value fails under every operator, the negated ones included, so != and !contains
    // cannot pass because of a mistyped path.
    if (!actual) {
        why = "no such value in the dump";
        return false;
    }
    switch (op) {
        case Op::Equal:
        case Op::NotEqual: {
            auto want = ReadAs(*actual, expected, expectedQuoted, why);
            // Since ReadAs gives a reason whenever it fails, this is false for != too: comparing a
            // number with abc is an error, not a difference.
            if (!want) return op == Op::NotEqual && why.empty();
            return Equal(*actual, *want) == (op == Op::Equal);
        }
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual: {
            if (!actual->is_number()) {
                why = std::string(ScriptCommand::OpName(op)) + " compares numbers, the actual value is not one";
                return false;
            }
            auto want = expectedQuoted ? std::nullopt : ReadNumber(expected);
            if (!want) {
                why = "'" + expected + "' is not a number";
                return false;
            }
            double a = actual->get<double>();
            if (op == Op::Less) return a < *want;
            if (op == Op::LessEqual) return a <= *want;
            if (op == Op::Greater) return a > *want;
            return a >= *want;
        }
        case Op::Contains:
        case Op::NotContains: {
            bool found = false;
            if (actual->is_string()) {
                found = actual->get_ref<const std::string&>().find(expected) != std::string::npos;
            } else if (actual->is_object()) {
                found = actual->contains(expected);
            } else if (actual->is_array()) {
                // Each element is read by its own kind. Against [1, "1"], an unquoted 1 matches
                // the number, while a quoted one skips it and matches the text. Reasons go to
                // ignored, as an element of another kind is no error.
                for (const json& item : *actual) {
                    std::string ignored;
                    auto want = ReadAs(item, expected, expectedQuoted, ignored);
                    if (want && Equal(item, *want)) {
                        found = true;
                        break;
                    }
                }
            } else {
                why = "contains needs a text, an array or an object";
                return false;
            }
            return found == (op == Op::Contains);
        }
    }
    return false;
}

}  // namespace rg
