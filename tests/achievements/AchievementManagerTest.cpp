/*
 * Drives the achievement manager through a test scene and checks four things against each other:
 * the list of offered titles, the cash paid, the stored record and the log. A test either opens a
 * fresh game or plants a record text first and then opens, since the record is read while opening.
 * After that it counts or claims by title and looks at the result. Positions in the offer are
 * fixed, so index 23 is the money step and 24 the level step throughout. The parameterised suite
 * feeds damaged texts through the same path, and the tests after it cover rewards recovered from
 * lost flags and records without entries.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/achievements/AchievementsFixture.h"

namespace rg::test {
namespace {

using AchievementManagerTest = AchievementsTest;

// Builds the offer of an untouched game in its expected order: 14 shapes at 0 to 13, 9 balls at 14
// to 22, then the first money step at 23, the first level step at 24 and the last level at 25.
// That makes 14 + 9 + 3 = 26. A series contributes only the step whose turn it is, so a change to
// the number of shapes or balls shifts the literal indices used in the tests below.
std::vector<std::string> FreshCurrent() {
    std::vector<std::string> t;
    for (int n = 1; n <= 14; ++n) t.push_back("Discover Shape " + std::to_string(n));
    for (int n = 2; n <= 10; ++n) t.push_back("Discover Ball " + std::to_string(n));
    t.insert(t.end(), {"Earn $100", "Discover Level 2", "Discover Last Level"});
    return t;
}

TEST_F(AchievementManagerTest, AFreshGameOffersTwentySixAchievementsAndWritesNothing) {
    Open();
    EXPECT_EQ(Current(), FreshCurrent());
    EXPECT_FALSE(manager()->indicatorRunning());
    EXPECT_TRUE(MarkersHidden());
    // Opening must leave even the key absent, so a game in which nothing was achieved stores no
    // default record.
    EXPECT_FALSE(PlayerPrefs::HasKey(AchievementManager::AchievementSaveKey));
    EXPECT_TRUE(store.flushedRecords.empty());
}

TEST_F(AchievementManagerTest, ClaimingAStepPaysItAndOffersTheNextStepInItsPlace) {
    OpenWithRecord(Record({"Earn $100"}));
    ASSERT_EQ(Current()[23], "Earn $100");
    EXPECT_TRUE(manager()->indicatorRunning());

    manager()->ClaimAchievementReward("Earn $100");
    // A claim credits three times the catalogue amount when there is no income bonus: 3 x 100 =
    // 300.
    EXPECT_DOUBLE_EQ(gm->baseCash, 300);
    EXPECT_TRUE(Find("Earn $100")->IsRewarded());
    // Comparing the whole list, and not only slot 23, also proves that the replacement neither
    // moves nor drops another title.
    std::vector<std::string> expected = FreshCurrent();
    expected[23] = "Earn $1K";
    EXPECT_EQ(Current(), expected);
    EXPECT_FALSE(manager()->indicatorRunning()) << "nothing else waits";
}

TEST_F(AchievementManagerTest, TheLastStepOfASeriesStaysCurrentOnceRewarded) {
    std::vector<std::string> done(kMoneyTitles.begin(), kMoneyTitles.end());
    done.insert(done.end(), {"Discover Level 2", "Discover Level 3", "Discover Level 4", "Discover Level 5"});
    std::vector<std::string> rewarded(done.begin(), done.end());
    // Both series are achieved to the end, but their last steps are taken out of the rewarded
    // list. They are therefore the steps on offer and can still be claimed.
    std::erase(rewarded, "Earn $2B");
    std::erase(rewarded, "Discover Level 5");
    OpenWithRecord(Record(done, rewarded));
    EXPECT_EQ(Current()[23], "Earn $2B");
    EXPECT_EQ(Current()[24], "Discover Level 5");

    manager()->ClaimAchievementReward("Earn $2B");
    manager()->ClaimAchievementReward("Discover Level 5");
    // With no next step to open, the slot keeps the finished one, so the list must not shrink to
    // 25 or 24.
    ASSERT_EQ(Current().size(), 26u);
    EXPECT_EQ(Current()[23], "Earn $2B");
    EXPECT_EQ(Current()[24], "Discover Level 5");
    EXPECT_TRUE(Find("Earn $2B")->IsRewarded());
    // The two claims add up: 3 x 2,000,000,000 for the money step and 3 x 400 for the level step,
    // 6,000,001,200 in all.
    EXPECT_DOUBLE_EQ(gm->baseCash, 3.0 * (2000000000.0 + 400));
}

TEST_F(AchievementManagerTest, AStepAchievedEarlyIsOfferedClaimableWhenItsTurnComes) {
    Open();
    // "Earn $1K" is the second money step, counted here while "Earn $100" still holds the slot.
    // The achievement must be remembered without being offered.
    manager()->IncrementAchievementCount("Earn $1K");
    EXPECT_TRUE(Find("Earn $1K")->IsAchieved());
    EXPECT_EQ(Current(), FreshCurrent()) << "achieving never changes the offer";
    EXPECT_FALSE(manager()->indicatorRunning()) << "a step that is not offered does not wake the markers";

    manager()->IncrementAchievementCount("Earn $100");
    EXPECT_TRUE(manager()->indicatorRunning());
    // This claim moves the series on to a step that is already achieved, so the markers have to be
    // judged against the new offer. Judged against the old one, they would go out although a
    // reward waits.
    manager()->ClaimAchievementReward("Earn $100");
    EXPECT_EQ(Current()[23], "Earn $1K");
    EXPECT_TRUE(manager()->indicatorRunning()) << "the next step waits already achieved";
    EXPECT_TRUE(MarkersShown());
}

TEST_F(AchievementManagerTest, ClaimingWhatIsNotAchievedPaysNothingButSavesAndRebuilds) {
    Open();
    // A Ref turns false once its object is destroyed, which lets the test watch the old row
    // disappear without touching freed memory.
    const Ref<AchievementPanelItem> firstRow = scene.panel->panelItems.front();
    manager()->ClaimAchievementReward("Discover Shape 1");
    EXPECT_DOUBLE_EQ(gm->baseCash, 0);
    EXPECT_FALSE(Find("Discover Shape 1")->IsRewarded());
    // The save happens although no flag changed, in contrast to a repeated count, which stores
    // nothing.
    EXPECT_EQ(store.flushedRecords.size(), 1u);
    EXPECT_EQ(Current(), FreshCurrent());
    EXPECT_NE(scene.panel->panelItems.front(), firstRow.get()) << "the rows were made again";
    // Rows are removed at the end of the frame, so the container is counted only after one frame
    // has passed. Exactly 26 then means that no old row stayed beside the new ones.
    Frames(1);
    EXPECT_FALSE(firstRow) << "the old rows are gone at the end of the frame";
    EXPECT_EQ(RowsInOrder(scene.container).size(), 26u);
}

// The counterpart of the test above: a known title that is not achieved still saves and rebuilds,
// while a title outside the catalogue must do neither.
TEST_F(AchievementManagerTest, AnUnknownTitleChangesAndStoresNothing) {
    Open();
    const Ref<AchievementPanelItem> firstRow = scene.panel->panelItems.front();
    manager()->IncrementAchievementCount("discover shape 1");  // titles compare case-sensitively
    manager()->ClaimAchievementReward("Discover Shape 0");
    EXPECT_TRUE(Achieved().empty());
    EXPECT_TRUE(store.flushedRecords.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(AchievementManager::AchievementSaveKey));
    EXPECT_EQ(scene.panel->panelItems.front(), firstRow.get()) << "no rebuild";
}

TEST_F(AchievementManagerTest, TheIndicatorStartsOnceHoweverOftenItIsChecked) {
    Open();
    // The count is taken relative to the opened scene, so routines that already run there do not
    // matter.
    const std::size_t before = Engine::Get().routineCount();
    manager()->IncrementAchievementCount("Discover Shape 1");
    manager()->CheckAchievementInfo();
    manager()->CheckAchievementInfo();
    manager()->IncrementAchievementCount("Discover Ball 2");
    // Two counts and two explicit checks each find something waiting, yet only one routine may be
    // added. A second one would shake the cups out of step with the first.
    EXPECT_EQ(Engine::Get().routineCount(), before + 1);
    EXPECT_TRUE(MarkersShown());
}

TEST_F(AchievementManagerTest, EverySaveWritesTheWholeRecordInCatalogueOrderAndFlushesOnlyAChange) {
    Open();
    manager()->IncrementAchievementCount("Discover Shape 2");
    std::string expected = "{\"entries\":[";
    bool first = true;
    // The expected text is assembled by hand so that the order of the fields, the commas and the
    // entries still at their defaults are all pinned down, which a parsed comparison would not
    // notice.
    for (const std::string& t : CatalogueTitles()) {
        const bool on = t == "Discover Shape 2";
        expected += std::string(first ? "" : ",") + "{\"title\":\"" + t +
                    "\",\"isAchieved\":" + (on ? "true" : "false") +
                    ",\"isRewarded\":false,\"currentCount\":" + (on ? "1" : "0") + "}";
        first = false;
    }
    expected += "]}";
    EXPECT_EQ(Stored(), expected);
    ASSERT_EQ(store.flushedRecords.size(), 1u);
    // The store keeps a copy of the record at each flush. Had the flush come before the record was
    // set, this copy would not hold the new text.
    EXPECT_EQ(store.flushedRecords[0], expected) << "the record is stored before the flush";

    manager()->IncrementAchievementCount("Discover Shape 2");
    EXPECT_EQ(store.flushedRecords.size(), 1u) << "a count that changes nothing saves nothing";
    EXPECT_EQ(Stored(), expected);
}

TEST_F(AchievementManagerTest, ProgressSurvivesTheNextSceneThroughTheStoredRecord) {
    Open();
    // The steps leave a mixture behind: claimed entries, a ball achieved but unclaimed, and a
    // money step achieved after its turn came. Each flag therefore has both values somewhere in
    // the record.
    manager()->IncrementAchievementCount("Discover Shape 1");
    manager()->ClaimAchievementReward("Discover Shape 1");
    manager()->IncrementAchievementCount("Discover Ball 3");
    manager()->IncrementAchievementCount("Earn $100");
    manager()->ClaimAchievementReward("Earn $100");
    manager()->IncrementAchievementCount("Earn $1K");
    // The defaulted comparison lets two whole vectors be compared at once. Both are filled by
    // walking the catalogue, so equal positions mean the same achievement.
    struct Flags {
        bool achieved, rewarded;
        int count;
        bool operator==(const Flags&) const = default;
    };
    std::vector<Flags> before;
    for (const auto& a : manager()->allAchievements)
        before.push_back({a->IsAchieved(), a->IsRewarded(), a->CurrentCount()});
    const std::vector<std::string> currentBefore = Current();

    // The engine is reset before the second opening, so the new manager can only know the progress
    // from the stored record.
    Engine::Get().Reset();
    ClearChannels();
    Log::Capture log;
    Open();
    std::vector<Flags> after;
    for (const auto& a : manager()->allAchievements)
        after.push_back({a->IsAchieved(), a->IsRewarded(), a->CurrentCount()});
    EXPECT_EQ(after, before);
    EXPECT_EQ(Current(), currentBefore);
    EXPECT_EQ(Current()[23], "Earn $1K");
    EXPECT_TRUE(manager()->indicatorRunning()) << "\"Earn $1K\" and \"Discover Ball 3\" wait";
    EXPECT_EQ(log.Count("AchievementManager"), 0);
}

TEST_F(AchievementManagerTest, StoredEntriesAreMatchedByTitleAndTakenAsTheyAre) {
    // Out of catalogue order, one contradicting itself (rewarded, not achieved), one repeated.
    OpenWithRecord(
        "{\"entries\":["
        "{\"title\":\"Discover Ball 4\",\"isAchieved\":true,\"isRewarded\":false,\"currentCount\":1},"
        "{\"title\":\"Earn $100\",\"isAchieved\":false,\"isRewarded\":true,\"currentCount\":7},"
        "{\"title\":\"Discover Shape 1\",\"isAchieved\":true,\"isRewarded\":false,\"currentCount\":1},"
        "{\"title\":\"Discover Shape 1\",\"isAchieved\":true,\"isRewarded\":true,\"currentCount\":1}]}");
    // The result follows the catalogue, not the stored order: the shape comes first although its
    // entry stands after the ball's. "Earn $100" is missing because only its rewarded flag is set.
    EXPECT_EQ(Achieved(), (std::vector<std::string>{"Discover Shape 1", "Discover Ball 4"}));
    EXPECT_TRUE(Find("Discover Shape 1")->IsRewarded()) << "the later entry wins";
    const Achievement* money = Find("Earn $100");
    EXPECT_FALSE(money->IsAchieved());
    EXPECT_TRUE(money->IsRewarded());
    EXPECT_EQ(money->CurrentCount(), 7);
    // The offer moves on by the rewarded flag alone; the missing achieved flag does not hold the
    // series back.
    EXPECT_EQ(Current()[23], "Earn $1K") << "a rewarded step opens the next one";
}

// A stored text that is not a whole record: every entry that still reads is kept, one line
// says what did not, and the text itself is kept beside the record.
struct CorruptCase {
    // Also serves as the suffix of the generated test name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string text;
    // Titles expected to be achieved after loading, in catalogue order, because they are compared
    // as a list.
    std::vector<std::string> kept;
    // A fragment that must occur in exactly one log line.
    const char* reason;
};
// GoogleTest finds this overload through the namespace of the argument and prints the short name
// for a failing case instead of the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the shared fixture through the interface class, because that fixture is
// already a test class of its own.
class AchievementCorruptRecordTest : public AchievementsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(AchievementCorruptRecordTest, KeepsWhatReadsLogsOnceAndKeepsTheText) {
    const CorruptCase& c = GetParam();
    // The capture has to exist before the record is opened, since the complaint is logged during
    // loading.
    Log::Capture log;
    OpenWithRecord(c.text);
    EXPECT_EQ(log.Count("AchievementSaveData"), 1) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.Count(c.reason), 1) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(Achieved(), c.kept);
    EXPECT_EQ(Current().size(), 26u);

    // A few frames pass so that a write put off to a later frame would be caught as well.
    Frames(5);
    EXPECT_EQ(Stored(), c.text) << "loading never writes the record";
    EXPECT_TRUE(store.flushedRecords.empty());
    EXPECT_EQ(PlayerPrefs::GetString(AchievementManager::AchievementDamagedKey), c.text);

    manager()->IncrementAchievementCount("Discover Ball 10");
    // Appending is enough to keep catalogue order: the kept titles are shapes and at most
    // "Discover Ball 2", and all of these come before "Discover Ball 10".
    std::vector<std::string> expected = c.kept;
    expected.push_back("Discover Ball 10");
    EXPECT_EQ(AchievedIn(Stored()), expected) << "the next save writes the whole progress again";
    EXPECT_EQ(nlohmann::json::parse(Stored())["entries"].size(), 47u);
    EXPECT_EQ(PlayerPrefs::GetString(AchievementManager::AchievementDamagedKey), c.text)
        << "the damaged text outlives the save";
}

const std::string kGood1 = R"({"title":"Discover Shape 1","isAchieved":true,"isRewarded":false,"currentCount":1})";
const std::string kGood2 = R"({"title":"Discover Ball 2","isAchieved":true,"isRewarded":false,"currentCount":1})";

// The cases mark where an entry stops being usable. Cut inside the rewarded key it is left out;
// cut after that flag it is kept, with only the count lost. A count of 4294967296, which is 2 to
// the power of 32, does not fit a 32-bit integer, yet both flags survive. A bad achieved flag
// leaves the title unachieved but does not harm its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, AchievementCorruptRecordTest,
    ::testing::Values(
        CorruptCase{"CutShort", R"({"entries":[)" + kGood1, {"Discover Shape 1"}, "damaged"},
        CorruptCase{"CutInsideAnEntry",
                    R"({"entries":[)" + kGood1 + R"(,{"title":"Discover Ball 2","isAchieved":true,"isRew)",
                    {"Discover Shape 1"},
                    "\"Discover Ball 2\") left out"},
        CorruptCase{
            "CutAfterTheRewardedFlag",
            R"({"entries":[)" + kGood1 + R"(,{"title":"Discover Ball 2","isAchieved":true,"isRewarded":false,"cu)",
            {"Discover Shape 1", "Discover Ball 2"},
            "\"Discover Ball 2\") partly read"},
        CorruptCase{"AChangedByteInAKeyName",
                    R"({"entries":[)" + kGood1 +
                        R"(,{"title":"Discover Ball 2","isAchieved":true,"isRewar#ed":true,"currentCount":1}]})",
                    {"Discover Shape 1"},
                    "lacks one of its fields"},
        CorruptCase{"NotJson", "achievements: none", {}, "no entry could be read"},
        CorruptCase{"TopLevelArray", "[" + kGood1 + "]", {"Discover Shape 1"}, "damaged"},
        CorruptCase{"EntriesNotAList", R"({"entries":)" + kGood1 + "}", {"Discover Shape 1"}, "damaged"},
        CorruptCase{"OneBadFlagAmongGoodEntries",
                    R"({"entries":[)" + kGood1 +
                        R"(,{"title":"Discover Shape 2","isAchieved":"yes","isRewarded":false,"currentCount":1},)" +
                        kGood2 + "]}",
                    {"Discover Shape 1", "Discover Ball 2"},
                    "\"Discover Shape 2\") partly read"},
        CorruptCase{"CountOutOfRange",
                    R"({"entries":[{"title":"Discover Shape 3","isAchieved":true,"isRewarded":false,)"
                    R"("currentCount":4294967296},)" +
                        kGood2 + "]}",
                    {"Discover Shape 3", "Discover Ball 2"},
                    "\"Discover Shape 3\") partly read"},
        CorruptCase{"OnlyUnknownTitles",
                    R"({"entries":[{"title":"Discover Shape 99","isAchieved":true,"isRewarded":true,"currentCount":1},)"
                    R"({"title":"discover shape 1","isAchieved":true,"isRewarded":false,"currentCount":1}]})",
                    {},
                    "unknown title \"Discover Shape 99\""},
        CorruptCase{"UnknownAmongKnownTitles",
                    R"({"entries":[)" + kGood1 +
                        R"(,{"title":"Earn $3","isAchieved":true,"isRewarded":false,"currentCount":1}]})",
                    {"Discover Shape 1"},
                    "unknown title \"Earn $3\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps of a series are claimed in order, so a rewarded step that still reads tells that the
// steps before it were paid, even where their own entries were lost.
TEST_F(AchievementManagerTest, ADamagedRecordNeverPaysAKnownRewardAgain) {
    const std::vector<std::string> done{"Discover Shape 2", "Earn $100", "Earn $1K", "Earn $10K", "Discover Level 2"};
    std::string text = Record(done, done);
    // One changed byte in each of three entries: their rewarded flags no longer read.
    for (const std::string title : {"Discover Shape 2", "Earn $100", "Earn $1K"}) {
        // The inner search finds the title with its quotes, so "Earn $1K" cannot match inside a
        // longer title; the outer one then takes the first rewarded key after it, which belongs to
        // the same entry.
        const std::size_t at = text.find("\"isRewarded\"", text.find("\"" + title + "\""));
        ASSERT_NE(at, std::string::npos);
        // Offset 3 skips the quote, "i" and "s", so the key becomes "is#ewarded". The length stays
        // the same and the text is still valid JSON.
        text[at + 3] = '#';
    }
    Log::Capture log;
    OpenWithRecord(text);
    // The two steps are "Earn $100" and "Earn $1K", both implied by the intact "Earn $10K".
    // "Discover Shape 2" belongs to no series, so nothing can vouch for it.
    EXPECT_EQ(log.Count("took 2 earlier series steps as rewarded"), 1) << ::testing::PrintToString(log.lines());
    for (const char* title : {"Earn $100", "Earn $1K", "Earn $10K"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(Find(title)->IsAchieved());
        EXPECT_TRUE(Find(title)->IsRewarded());
    }
    EXPECT_EQ(Current()[23], "Earn $50K");
    EXPECT_EQ(Current()[24], "Discover Level 3");
    for (const char* title : {"Earn $100", "Earn $1K", "Earn $10K", "Discover Level 2"}) {
        manager()->ClaimAchievementReward(title);
        // The cash must stay at exactly zero after each claim, which covers the recovered steps as
        // well as those read intact.
        EXPECT_EQ(gm->baseCash, 0) << title << " is paid once only";
    }
    EXPECT_FALSE(Find("Discover Shape 2")->IsAchieved()) << "a lone entry whose flag is lost starts fresh";
}

TEST_F(AchievementManagerTest, AnEmptyOrBareRecordMeansAFreshCatalogueWithoutComplaint) {
    for (const std::string text : {"", "{}", "{\"entries\":[]}"}) {
        SCOPED_TRACE(text);
        // Each pass starts from a reset engine, so the scene of the previous text cannot influence
        // the next one.
        Engine::Get().Reset();
        ClearChannels();
        Log::Capture log;
        OpenWithRecord(text);
        EXPECT_TRUE(Achieved().empty());
        EXPECT_EQ(Current(), FreshCurrent());
        EXPECT_EQ(log.Count("AchievementManager"), 0);
    }
}

}  // namespace
}  // namespace rg::test
