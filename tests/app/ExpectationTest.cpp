/*
 * Checks how an expectation is decided: an actual value, an operator and an expected text go in,
 * and a verdict comes out with a reason. The table states one case a row, and a single
 * parameterised test runs them. That test compares only the verdict, so the wording of the reasons
 * and the printed form of values have a test of their own.
 */
#include <gtest/gtest.h>

#include "app/Expectation.h"

namespace rg {
namespace {

using json = nlohmann::ordered_json;
using Op = ScriptCommand::Op;

struct Case {
    const char* actual;  // JSON text, or nullptr for a missing value
    Op op;
    const char* expected;
    // One row sets this; in the others a number in the expected text can match a JSON number.
    bool quoted;
    bool holds;
};

// Empty, as it serves only to give the test below its parameter type.
class ExpectationTable : public ::testing::TestWithParam<Case> {};

TEST_P(ExpectationTable, Decides) {
    const Case& c = GetParam();
    // Stays empty for nullptr, which keeps a missing value apart from JSON null: the text "null"
    // parses to a real value that can equal null.
    std::optional<json> actual;
    if (c.actual) actual = json::parse(c.actual);
    std::string why;
    EXPECT_EQ(Expectation::Check(actual, c.op, c.expected, c.quoted, why), c.holds)
        << (c.actual ? c.actual : "(missing)") << " " << ScriptCommand::OpName(c.op) << " " << c.expected << " " << why;
}

// The number rows hold the tolerance from both sides. 0.30000000000000004 and 0.3 differ by about
// 5.6e-17 and count as equal, while 1e15 and 1000000000000001 differ by one part in 1e15 and do
// not. A relative tolerance of 1e-14, say, would break the second row.
const Case kCases[] = {
    // numbers
    {"10", Op::Equal, "10", false, true},
    {"10", Op::Equal, "10.0", false, true},
    {"10", Op::Equal, "1e1", false, true},
    {"0.30000000000000004", Op::Equal, "0.3", false, true},  // within the tolerance
    {"10", Op::Equal, "10.001", false, false},
    {"1e15", Op::Equal, "1000000000000001", false, false},  // a unit on a big balance still counts
    {"10", Op::NotEqual, "11", false, true},
    {"10", Op::NotEqual, "10", false, false},
    {"10", Op::Equal, "ten", false, false},
    {"10", Op::NotEqual, "ten", false, false},  // not a number: fails either way
    {"10", Op::Equal, "10", true, false},       // quoted is text
    {"3", Op::Less, "4", false, true},
    {"4", Op::Less, "4", false, false},
    {"4", Op::LessEqual, "4", false, true},
    {"5", Op::Greater, "4.5", false, true},
    {"4", Op::Greater, "4", false, false},
    {"4", Op::GreaterEqual, "4", false, true},
    {"-1", Op::GreaterEqual, "0", false, false},
    {"4", Op::Less, "x", false, false},
    // texts
    {"\"$10\"", Op::Equal, "$10", false, true},
    {"\"10\"", Op::Equal, "10", false, true},  // against a text the value is text
    {"\"$10\"", Op::NotEqual, "$11", false, true},
    {"\"abc\"", Op::Less, "b", false, false},  // ordering is for numbers
    {"\"Buy ball $15\"", Op::Contains, "$15", false, true},
    {"\"Buy ball $15\"", Op::Contains, "$16", false, false},
    {"\"Buy ball $15\"", Op::NotContains, "$16", false, true},
    // booleans and null
    {"true", Op::Equal, "true", false, true},
    {"false", Op::Equal, "true", false, false},
    {"false", Op::NotEqual, "true", false, true},
    {"true", Op::Equal, "yes", false, false},
    {"null", Op::Equal, "null", false, true},
    {"null", Op::Equal, "0", false, false},
    // arrays and objects
    {"[\"mapPanel\",\"upgradePanel\"]", Op::Contains, "upgradePanel", false, true},
    {"[\"mapPanel\"]", Op::Contains, "upgradePanel", false, false},
    {"[\"mapPanel\"]", Op::NotContains, "upgradePanel", false, true},
    {"[]", Op::NotContains, "x", false, true},
    {"[1,2,3]", Op::Contains, "2", false, true},
    {"[1,2,3]", Op::Contains, "2.5", false, false},
    {"{\"_gold\":1}", Op::Contains, "_gold", false, true},
    {"{\"_gold\":1}", Op::NotContains, "_gold", false, false},
    {"[1,2]", Op::Equal, "[1,2.0]", false, true},
    {"{\"a\":1}", Op::Equal, "{\"a\":1}", false, true},
    {"[1,2]", Op::Equal, "[1", false, false},
    {"5", Op::Contains, "5", false, false},
    // missing values fail every test
    {nullptr, Op::Equal, "0", false, false},
    {nullptr, Op::NotEqual, "0", false, false},
    {nullptr, Op::NotContains, "x", false, false},
};
// The cases are named by their index in the table, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(AllKinds, ExpectationTable, ::testing::ValuesIn(kCases));

TEST(Expectation, ExplainsAMismatchOfKinds) {
    std::string why;
    EXPECT_FALSE(Expectation::Check(json(10), Op::Equal, "ten", false, why));
    EXPECT_EQ(why, "'ten' is not a number");
    EXPECT_FALSE(Expectation::Check(json("a"), Op::Greater, "1", false, why));
    EXPECT_EQ(why, "> compares numbers, the actual value is not one");
    EXPECT_FALSE(Expectation::Check(std::nullopt, Op::Equal, "1", false, why));
    EXPECT_EQ(why, "no such value in the dump");
    // The string still holds the reason of the call before, so finding it empty afterwards shows
    // that the check clears it.
    EXPECT_FALSE(Expectation::Check(json(2), Op::Equal, "3", false, why));
    EXPECT_EQ(why, "");  // simply a different value
    EXPECT_EQ(Expectation::Show(std::nullopt), "(missing)");
    // A text is shown with its JSON quotes, which tells the text "5" from the number 5.
    EXPECT_EQ(Expectation::Show(json("$5")), "\"$5\"");
}

}  // namespace
}  // namespace rg
