/*
 * Checks the conversion of records to JSON text and back: the exact output, values that survive
 * the round trip, defaults for absent keys and the reasons given for a refusal. Each struct is
 * followed by RG_JSON_RECORD, which names the fields to write and read, while the member
 * initialisers supply what a text leaves out. FromText returns a result that tests as false on
 * failure and, if given a string, puts the reason there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace rg {
namespace {

struct Entry {
    std::string title;
    bool isAchieved = false;
    bool isRewarded = false;
    int currentCount = 0;
};
// These names are the keys in the text, and they are written in this order.
RG_JSON_RECORD(Entry, title, isAchieved, isRewarded, currentCount)

struct SaveData {
    std::vector<Entry> entries;
};
RG_JSON_RECORD(SaveData, entries)

struct Mixed {
    // Defaults other than zero let a test tell a field that kept its default from one that was
    // blanked.
    float ratio = 0.5f;
    double gold = 0;
    std::int64_t big = 0;
    std::vector<int> counts;
    std::string note = "none";
};
RG_JSON_RECORD(Mixed, ratio, gold, big, counts, note)

TEST(Json, WritesCompactTextWithFieldsInDeclarationOrder) {
    SaveData data;
    data.entries.push_back({"Discover Shape 1", false, false, 0});
    data.entries.push_back({"Merge 10", true, false, 7});
    EXPECT_EQ(Json::ToText(data),
              R"({"entries":[{"title":"Discover Shape 1","isAchieved":false,"isRewarded":false,"currentCount":0},)"
              R"({"title":"Merge 10","isAchieved":true,"isRewarded":false,"currentCount":7}]})");
    // An empty list is written as an empty array rather than left out.
    EXPECT_EQ(Json::ToText(SaveData{}), R"({"entries":[]})");
}

TEST(Json, RoundTripsRecords) {
    SaveData data;
    // The title needs three kinds of escape. The count is the smallest int, spelled as a
    // subtraction because 2147483648 by itself does not fit an int.
    data.entries.push_back({"Quote \" back\\slash\nnew line", true, true, -2147483647 - 1});
    data.entries.push_back({"Gold \xE2\x82\xAC", false, true, 2147483647});
    auto back = Json::FromText<SaveData>(Json::ToText(data));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->entries[i].title, data.entries[i].title);
        EXPECT_EQ(back->entries[i].isAchieved, data.entries[i].isAchieved);
        EXPECT_EQ(back->entries[i].isRewarded, data.entries[i].isRewarded);
        EXPECT_EQ(back->entries[i].currentCount, data.entries[i].currentCount);
    }

    // The big value is one past 2^53 in size. Read through a double it would come back as
    // -9007199254740992, so the test passes only if integers stay integers.
    Mixed m{0.1f, 1234567890123.25, -9007199254740993, {3, 1, 2}, ""};
    const std::string text = Json::ToText(m);
    // The float must be written in its own shortest form. Widened to double first, 0.1f would
    // appear as 0.10000000149011612.
    EXPECT_EQ(text, R"({"ratio":0.1,"gold":1234567890123.25,"big":-9007199254740993,"counts":[3,1,2],"note":""})");
    auto mb = Json::FromText<Mixed>(text);
    ASSERT_TRUE(mb);
    EXPECT_EQ(mb->ratio, 0.1f);
    EXPECT_EQ(mb->gold, m.gold);
    EXPECT_EQ(mb->big, m.big);
    EXPECT_EQ(mb->counts, m.counts);
    EXPECT_EQ(mb->note, "");
}

TEST(Json, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    // The unknown key holds a nested value, which has to be skipped as a whole, and whole numbers
    // are accepted for floating-point fields.
    auto m = Json::FromText<Mixed>(R"( { "extra": {"deep": [1, 2]}, "gold": 5, "ratio": 2 } )");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gold, 5.0);
    EXPECT_EQ(m->ratio, 2.0f);
    EXPECT_EQ(m->note, "none");
    EXPECT_TRUE(m->counts.empty());

    // Keys may come in any order, and the second item starts from the defaults of Entry.
    auto data = Json::FromText<SaveData>(R"({"entries":[{"currentCount":3,"title":"B"},{"title":"A"}]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->entries.size(), 2u);
    EXPECT_EQ(data->entries[0].title, "B");
    EXPECT_EQ(data->entries[0].currentCount, 3);
    EXPECT_EQ(data->entries[1].title, "A");
    EXPECT_FALSE(data->entries[1].isAchieved);
}

TEST(Json, MalformedTextFailsWithAReason) {
    struct Case {
        const char* text;
        const char* reasonMentions;
    };
    // The cases go from text that is no JSON, through a wrong outer shape, to wrong types deep
    // inside. Nested reasons give the way to the spot, with items counted from 0: a number for
    // isAchieved in the second entry is reported as item 1, then the field. Matching a part of the
    // reason leaves the rest of its wording free.
    for (Case c :
         {Case{"", "parse error"}, Case{"{", "parse error"}, Case{"not json", "parse error"},
          Case{R"({"entries":[]} trailing)", "parse error"}, Case{R"({"entries":[{"title":"a",}]})", "parse error"},
          Case{"[]", "expected an object for SaveData"}, Case{"null", "expected an object"},
          Case{R"({"entries":{}})", "field \"entries\": expected an array"},
          Case{R"({"entries":[5]})", "item 0: expected an object for Entry"},
          Case{R"({"entries":[{"title":1}]})", "field \"title\""},
          Case{R"({"entries":[{"title":null}]})", "field \"title\""},
          Case{R"({"entries":[{},{"isAchieved":1}]})", "item 1: field \"isAchieved\": expected true or false"},
          Case{R"({"entries":[{"currentCount":"3"}]})", "expected an integer, found string"},
          Case{R"({"entries":[{"currentCount":1.5}]})", "expected an integer, found a fraction 1.5"},
          Case{R"({"entries":[{"currentCount":true}]})", "expected an integer"},
          Case{R"({"entries":[{"currentCount":3000000000}]})", "integer 3000000000 is out of range"},
          Case{R"({"entries":[{"currentCount":-3000000000}]})", "out of range"}}) {
        std::string reason;
        EXPECT_FALSE(Json::FromText<SaveData>(c.text, &reason)) << c.text;
        EXPECT_NE(reason.find(c.reasonMentions), std::string::npos) << c.text << " -> " << reason;
        // The JSON library starts its own messages with this prefix, which must not leak into the
        // reason.
        EXPECT_EQ(reason.find("[json.exception"), std::string::npos) << reason;
    }
    // Without a place for the reason it still fails quietly.
    EXPECT_FALSE(Json::FromText<SaveData>("{"));
    // One bad element fails the whole read; no record with a shortened list comes back.
    EXPECT_FALSE(Json::FromText<Mixed>(R"({"counts":[1,"2"]})"));
    EXPECT_FALSE(Json::FromText<Mixed>(R"({"ratio":"fast"})"));
}

TEST(Json, TextThatIsNotUtf8IsStillWritten) {
    // The byte FF cannot occur in UTF-8. Writing replaces it with the replacement character, three
    // bytes long, instead of failing, so the title comes back changed but readable.
    Entry e{"bad \xFF byte", false, false, 0};
    const std::string text = Json::ToText(e);
    auto back = Json::FromText<Entry>(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->title, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace rg
