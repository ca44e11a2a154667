/*
 * Runs one set of behaviour tests against both the memory store and the SQLite store, so the two
 * have to agree on defaults, types, deletion, listing order and refused values. Each test gets a
 * fresh fixture, whose maker builds the store in SetUp, and then works only through the
 * KeyValueStore interface. Nothing is reopened here, so these tests cover what a store answers
 * while it is open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg {
namespace {

// Builds each kind of store for the shared behaviour tests.
struct MemoryStoreMaker {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryStore>(); }
};

struct SqliteStoreMaker {
    test::StoreTestDir dir;
    std::unique_ptr<KeyValueStore> Make() { return SqliteStore::Open(dir.File("save.db")); }
};

template <typename Maker>
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = _maker.Make();
        // A fatal failure in SetUp makes the test framework skip the test body, so store() is not
        // reached with a null pointer.
        ASSERT_NE(_store, nullptr);
    }
    KeyValueStore& store() { return *_store; }

    // Members are destroyed in reverse order, so the store closes before the maker removes its
    // hold on the directory the file lies in. Keep the maker declared first.
    Maker _maker;
    std::unique_ptr<KeyValueStore> _store;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(KeyValueStoreTest, StoreMakers);

TYPED_TEST(KeyValueStoreTest, AbsentKeysGiveTheReadersDefault) {
    // The fixture is a base class that depends on the type parameter, so its members are found
    // only through this->.
    KeyValueStore& s = this->store();
    EXPECT_FALSE(s.HasKey("_gold"));
    EXPECT_EQ(s.GetInt("_curLevel"), 0);
    EXPECT_EQ(s.GetInt("_curLevel", 1), 1);
    EXPECT_EQ(s.GetFloat("_gold"), 0.0);
    EXPECT_EQ(s.GetFloat("_gold", 2.5), 2.5);
    EXPECT_EQ(s.GetString("LAST_LOGIN"), "");
    EXPECT_EQ(s.GetString("LAST_LOGIN", "never"), "never");
    EXPECT_TRUE(s.Entries().empty());
}

TYPED_TEST(KeyValueStoreTest, ValuesReadBackWithTheirType) {
    KeyValueStore& s = this->store();
    s.SetInt("_curLevel", 3);
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    // The sum needs a double: near 1e9 a 32-bit float moves in steps of 64, so a store that
    // narrowed the value would give back 1000000000 instead of 1000000003.
    s.SetFloat("_gold", 1e9 + 3);  // a small earning on a large balance still counts
    s.SetFloat("tiny", std::numeric_limits<double>::denorm_min());
    s.SetString("4_parent0", "X:1 Y:0");
    s.SetString("empty", "");
    EXPECT_EQ(s.GetInt("_curLevel"), 3);
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("_gold"), 1000000003.0);
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(s.GetString("4_parent0"), "X:1 Y:0");
    EXPECT_TRUE(s.HasKey("empty"));
    // The default "d" tells a stored empty string from an absent key, which would give "d".
    EXPECT_EQ(s.GetString("empty", "d"), "");
    // Keys are case-sensitive.
    EXPECT_FALSE(s.HasKey("_Gold"));
}

TYPED_TEST(KeyValueStoreTest, AGetterOfAnotherTypeSeesTheDefault) {
    KeyValueStore& s = this->store();
    s.SetInt("k", 5);
    // Getters do not convert. The stored int 5 is not read as 5.0; the reader gets its own
    // default, 7.5.
    EXPECT_EQ(s.GetFloat("k", 7.5), 7.5);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_TRUE(s.HasKey("k"));
    s.SetString("k", "five");  // a write of another type replaces the value and its type
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "five");
    s.SetFloat("k", 5.0);
    // Even a whole float such as 5.0 is not readable as an int.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k"), 5.0);
}

TYPED_TEST(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore& s = this->store();
    s.SetInt("_tutorial", 1);
    s.SetFloat("_gold", 10);
    s.SetString("LAST_LOGIN", "now");
    s.DeleteKey("_tutorial");
    s.DeleteKey("never-written");
    EXPECT_FALSE(s.HasKey("_tutorial"));
    EXPECT_EQ(s.GetInt("_tutorial", 9), 9);
    EXPECT_TRUE(s.HasKey("_gold"));
    s.DeleteAll();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_FALSE(s.HasKey("_gold"));
    s.SetInt("_curLevel", 1);  // the store stays usable after erasing everything
    EXPECT_EQ(s.GetInt("_curLevel"), 1);
}

TYPED_TEST(KeyValueStoreTest, EntriesListEveryKeySortedWithItsType) {
    KeyValueStore& s = this->store();
    // Written in the order b, c, a, so the sorted result cannot be mere insertion order.
    s.SetString("b", "x");
    s.SetInt("c", 2);
    s.SetFloat("a", 0.5);
    auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_STREQ(KeyValueStore::TypeName(entries[0].second), "float");
    EXPECT_EQ(std::get<double>(entries[0].second), 0.5);
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_STREQ(KeyValueStore::TypeName(entries[1].second), "string");
    EXPECT_EQ(entries[2].first, "c");
    EXPECT_STREQ(KeyValueStore::TypeName(entries[2].second), "int");
}

TYPED_TEST(KeyValueStoreTest, NaNAndInfinitiesAreRefusedAndTheKeyKeepsItsValue) {
    const struct {
        double value;
        const char* named;
    } cases[] = {{std::nan(""), "NaN"},
                 {std::numeric_limits<double>::infinity(), "infinity"},
                 {-std::numeric_limits<double>::infinity(), "infinity"}};
    KeyValueStore& s = this->store();
    s.SetFloat("_gold", 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A new capture for each value keeps the expected count at exactly one line per refused
        // write.
        Log::Capture log;
        s.SetFloat("_gold", c.value);
        EXPECT_EQ(s.GetFloat("_gold"), 12.0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count(c.named), 1) << log.lines()[0];
    }
    EXPECT_TRUE(s.Commit());
}

}  // namespace
}  // namespace rg
