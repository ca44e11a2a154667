/*
 * Checks the JSON snapshot that StateDump makes of the running game. Each test builds a scene with
 * the fixture's helpers, calls StateDump::Build() and compares fields of the result with literal
 * JSON, so the expected strings pin down the dump's format. Build() reads the state as it is at
 * the call, which is why tests change an object and then build again. The widget test also feeds
 * paths to WidgetPath::FindShownButton, since the dump and the search must agree on how a widget
 * is addressed.
 */
#include <gtest/gtest.h>

#include "app/StateDump.h"
#include "app/WidgetPath.h"
#include "balls/BallMovement.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

using json = nlohmann::ordered_json;

// The dump of a small level built in code (3 x 2 sockets and a HUD).
class StateDumpTest : public GameTest {
protected:
    // Sections are registered through static calls and so outlast a single test; clearing them
    // first gives each test a dump without extra fields.
    void SetUp() override {
        GameTest::SetUp();
        StateDump::ClearSections();
    }
    // A section's callback can refer to locals of a test that has ended, so none may be left for a
    // later Build() to call.
    void TearDown() override {
        StateDump::ClearSections();
        GameTest::TearDown();
    }
    // The label sits two levels down, at Frame/Label, so the dump has to look deeper than the
    // button's direct children. Without a label no Text is made, and the dump's "text" is null.
    static Button* NamedButton(const std::string& name, const std::string& label = "") {
        GameObject* g = GameObject::Create(name);
        Button* b = g->AddComponent<Button>();
        if (!label.empty()) Child(Child(g, "Frame"), "Label")->AddComponent<Text>()->SetText(label);
        return b;
    }
};

TEST_F(StateDumpTest, GameFieldsAndTheBoardInListOrder) {
    GameManager* manager = Boot(2);
    Place(3, 2, 1);
    Place(1, 0, 0);
    // A float near 1e9 moves in steps of 64, so 1000000003 comes through exactly only if the value
    // stays a double all the way into the JSON.
    manager->baseCash = 1e9 + 3;
    manager->totalCash = 4.5;
    manager->unlockedLevel = 3;
    Frames(1);
    // Const, so that indexing a missing field cannot quietly insert it as null, as it would on a
    // mutable json.
    const json d = StateDump::Build();
    EXPECT_EQ(d["scene"], 2);
    EXPECT_EQ(d["frame"], Time::frameCount());
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), Time::time());
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["gold"].get<double>(), 1e9 + 3);
    EXPECT_EQ(d["totalGold"], 4.5);
    EXPECT_EQ(d["level"], 2);
    EXPECT_EQ(d["unlockedLevel"], 3);
    EXPECT_EQ(d["nextLevelPrice"], kNextLevelPrice);
    // The level 3 shape was placed first and stays first: the board follows the manager's list,
    // not the socket coordinates.
    EXPECT_EQ(d["board"], json::parse(R"([{"socket":"X:2 Y:1","level":3},{"socket":"X:0 Y:0","level":1}])"));
    EXPECT_EQ(d["balls"], json::parse(R"({"count":0,"onBoard":0,"inPipe":0})"));

    // Balls: the live ones of the list, rolling on the board or waiting in the pipe.
    for (bool out : {true, false, true, false}) {
        GameObject* ball = GameObject::Create("Ball");
        ball->AddComponent<BallMovement>()->isOutPipe = out;
        manager->balls.emplace_back(ball);
    }
    // The destroyed ball keeps its slot in the list but must not be counted. Of out, pipe, out,
    // pipe the last goes, which leaves 3 balls: 2 on the board and 1 in the pipe.
    Object::DestroyImmediate(manager->balls[3].get());
    EXPECT_EQ(StateDump::Build()["balls"], json::parse(R"({"count":3,"onBoard":2,"inPipe":1})"));

    // A destroyed shape still in the list shows as nulls, in its place.
    Object::DestroyImmediate(manager->objects[0].get());
    EXPECT_EQ(StateDump::Build()["board"][0], json::parse(R"({"socket":null,"level":null})"));
}

TEST_F(StateDumpTest, WithoutAGameManagerTheGameFieldsAreLeftOut) {
    // No Boot() here, so there is neither a loaded level nor a manager, and the scene reads -1.
    const json d = StateDump::Build();
    EXPECT_EQ(d["scene"], -1);
    for (const char* field : {"gold", "totalGold", "level", "unlockedLevel", "nextLevelPrice", "board", "balls"})
        EXPECT_FALSE(d.contains(field)) << field;
    EXPECT_FALSE(FindObjectOfType<GameManager>()) << "a dump makes no manager";
    for (const char* field : {"panels", "buttons", "texts", "ads", "store"}) EXPECT_TRUE(d.contains(field)) << field;
}

TEST_F(StateDumpTest, PanelsAreShownObjectsNamedPanelAndTheHudPanels) {
    Boot();
    GameObject* map = GameObject::Create("MapPanel");
    GameObject* shop = GameObject::Create("ShopPanel");
    shop->SetActive(false);
    GameObject* sheet = Child(map, "InnerPanel");
    GameObject* upgrades = GameObject::Create("Upgrades");  // no "Panel" in its name, but the HUD's panel
    UIManager::Instance()->upgradePanel = upgrades;
    UIManager::Instance()->mapPanel = map;  // listed once
    EXPECT_EQ(StateDump::Build()["panels"], json::parse(R"(["MapPanel","InnerPanel","Upgrades"])"));
    // Only the outer panel is switched off. InnerPanel keeps its own active flag, yet it must
    // vanish too, because being shown depends on the parents as well.
    map->SetActive(false);
    upgrades->SetActive(false);
    EXPECT_EQ(StateDump::Build()["panels"], json::array());
    (void)sheet;
}

TEST_F(StateDumpTest, ButtonsWithStateAndLabelTextsByName) {
    Boot();
    Button* buy = NamedButton("BuyShape", "$10");
    buy->SetInteractable(false);
    Button* hiddenNext = NamedButton("Next", "hidden");
    // This one is made before the shown buttons of the same name, so taking simply the first
    // "Next" would report the wrong text.
    hiddenNext->gameObject()->SetActive(false);
    NamedButton("Next", "shown");
    NamedButton("Next", "second shown");
    NamedButton("", "nameless");
    Button* off = NamedButton("Off");
    // Disabling the component leaves its object active. The button is still listed, with "shown"
    // false, while "interactable" keeps reporting its own flag.
    off->SetEnabled(false);
    const json b = StateDump::Build()["buttons"];
    EXPECT_EQ(b["BuyShape"], json::parse(R"({"shown":true,"interactable":false,"text":"$10"})"));
    EXPECT_EQ(b["Next"], json::parse(R"({"shown":true,"interactable":true,"text":"shown"})"));
    EXPECT_EQ(b["Off"], json::parse(R"({"shown":false,"interactable":true,"text":null})"));
    EXPECT_TRUE(b.contains("IncomeButton"));  // the HUD's own
    EXPECT_FALSE(b.contains(""));
}

TEST_F(StateDumpTest, TextsAreTheShownNamedOnesFirstComeFirst) {
    Boot();
    Child(GameObject::Create("Row"), "Price")->AddComponent<Text>()->SetText("$5");
    // Texts are keyed by object name alone, so the second "Price" collides with the first and is
    // dropped.
    Child(GameObject::Create("Row"), "Price")->AddComponent<Text>()->SetText("$6");
    Text* hidden = GameObject::Create("Secret")->AddComponent<Text>();
    hidden->SetText("x");
    hidden->gameObject()->SetActive(false);
    GameObject::Create("")->AddComponent<Text>()->SetText("nameless");
    const json t = StateDump::Build()["texts"];
    EXPECT_EQ(t["Price"], "$5");
    // Compared with the live HUD text instead of a literal, so the test does not depend on how
    // cash is formatted.
    EXPECT_EQ(t["Gold"], UIManager::Instance()->_baseCashText->text());
    EXPECT_FALSE(t.contains("Secret"));
    EXPECT_FALSE(t.contains(""));
}

TEST_F(StateDumpTest, WidgetsAreAddressedByTheirPathAndPressReachesEach) {
    Boot();
    // Two rows of one name, each with a "Claim" button: the path tells them apart.
    GameObject* panel = GameObject::Create("Panel");
    Button* first = Child(Child(panel, "Row"), "Claim")->AddComponent<Button>();
    Button* second = Child(Child(panel, "Row"), "Claim")->AddComponent<Button>();
    second->SetInteractable(false);
    Child(second->gameObject(), "Label")->AddComponent<Text>()->SetText("Got it");
    Child(panel, "Hidden")->SetActive(false);
    Child(panel, "Hidden")->AddComponent<Text>()->SetText("x");

    const json w = StateDump::Build()["widgets"];
    // A number is added only where siblings share a name: the rows get (0) and (1), while Panel
    // and Claim stay bare.
    EXPECT_EQ(w["Panel/Row(0)/Claim"], json::parse(R"({"button":true,"interactable":true,"text":null})"));
    EXPECT_EQ(w["Panel/Row(1)/Claim"], json::parse(R"({"button":true,"interactable":false,"text":"Got it"})"));
    // A label inside a button shows up twice, as the button's "text" and as a widget of its own.
    EXPECT_EQ(w["Panel/Row(1)/Claim/Label"], json::parse(R"({"text":"Got it"})"));
    // The inactive sibling is left out but still takes number 0, so the shown one is Hidden(1).
    // Numbers therefore do not shift when a sibling is hidden.
    EXPECT_FALSE(w.contains("Panel/Hidden(0)"));
    EXPECT_EQ(w["Panel/Hidden(1)"], json::parse(R"({"text":"x"})"));

    // Being non-interactable does not keep a button from being found; only not being shown does,
    // as the last check has it.
    EXPECT_EQ(WidgetPath::FindShownButton("Panel/Row(1)/Claim"), second);
    // The end of a path is enough. When several buttons match, as for plain "Claim", the first one
    // wins.
    EXPECT_EQ(WidgetPath::FindShownButton("Row(0)/Claim"), first);
    EXPECT_EQ(WidgetPath::FindShownButton("Claim"), first);
    EXPECT_EQ(WidgetPath::FindShownButton("w(0)/Claim"), nullptr);  // only whole names count
    second->gameObject()->SetActive(false);
    EXPECT_EQ(WidgetPath::FindShownButton("Row(1)/Claim"), nullptr);
}

TEST_F(StateDumpTest, StoreKeysKeepTheirTypesAndAdsTheirCounters) {
    PlayerPrefs::SetInt("_tutorial", 3);
    PlayerPrefs::SetFloat("_gold", 2.5);
    PlayerPrefs::SetFloat("whole", 2);
    // A whole number stored as a float has to come out as 2.0, not 2, so that its type can still
    // be read from the dump.
    PlayerPrefs::SetString("1_parent0", "X:0 Y:0");
    ads.ShowRewarded([](bool) {});
    ads.OpenSettings();
    const json d = StateDump::Build();
    // Compared as text because json treats 2 and 2.0 as equal. The keys come out sorted by
    // character code, digits before underscore before letters, not in the order they were set.
    EXPECT_EQ(d["store"].dump(), R"({"1_parent0":"X:0 Y:0","_gold":2.5,"_tutorial":3,"whole":2.0})");
    EXPECT_EQ(d["ads"]["rewardedRequested"], 1);
    // No frame runs between the request and the dump, so the fixture's ads must count the reward
    // within the call itself.
    EXPECT_EQ(d["ads"]["rewardedEarned"], 1);
    EXPECT_EQ(d["ads"]["settingsOpened"], 1);
    EXPECT_EQ(d["ads"]["interstitialsShown"], 0);
}

TEST_F(StateDumpTest, SectionsAddFieldsWhileTheyAnswer) {
    int step = -1;
    // The callback runs anew on each Build() and captures step by reference, so the change to 2
    // below reaches the next dump without registering again.
    StateDump::SetSection("tutorial", [&]() -> std::optional<json> {
        if (step < 0) return std::nullopt;
        return json{{"step", step}};
    });
    EXPECT_FALSE(StateDump::Build().contains("tutorial"));
    step = 2;
    EXPECT_EQ(StateDump::Build()["tutorial"]["step"], 2);
    // Setting a null callback removes the section.
    StateDump::SetSection("tutorial", nullptr);
    EXPECT_FALSE(StateDump::Build().contains("tutorial"));
}

TEST_F(StateDumpTest, LineIsCompactJsonOnOneLine) {
    Boot();
    // A raw line break in a stored value would split the line; JSON writes it as an escape, and
    // parsing gives the original text back.
    PlayerPrefs::SetString("note", "two\nlines");
    const std::string line = StateDump::Line();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(json::parse(line)["store"]["note"], "two\nlines");
}

}  // namespace
}  // namespace rg::test
