#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Invariants.h"
#include "audio/RateUsPopup.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/PanelCloser.h"
#include "tests/core/GameFixture.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

// A HUD with the rate prompt (a pausing panel with its later button), the map (a panel the
// back key closes) and the back key's list of both.
class InvariantsTest : public testing::UiFixture {
protected:
    MemoryStore store;
    SimulatedAds ads;
    RateUsPopup* rate = nullptr;
    Button* later = nullptr;
    GameObject* map = nullptr;
    Button* mapClose = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        PlayerPrefs::SetStore(&store);
        Ads::Set(&ads);
        GameObject* canvas = MakeCanvas()->gameObject();
        rate = canvas->AddComponent<RateUsPopup>();
        rate->rateUsPanel = MakePanel(canvas, "RatePanel");
        later = MakeButton(rate->rateUsPanel.get(), "Later", {0.5f, 0.5f}, {100, 50});
        rate->rateUsPanel->SetActive(false);
        map = MakePanel(canvas, "MapPanel");
        mapClose = MakeButton(map, "MapClose", {0.5f, 0.5f}, {100, 50});
        map->SetActive(false);
        auto* closer = canvas->AddComponent<PanelCloser>();
        closer->panels.push_back({map, mapClose});
        closer->panels.push_back({rate->rateUsPanel.get(), later});
        Frame();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Engine::Get().Reset();
        Ads::Set(nullptr);
        PlayerPrefs::SetStore(nullptr);
        UiFixture::TearDown();
    }
};

TEST_F(InvariantsTest, AStillGameNeedsAPausingPanelOrAnAdvertisementOnScreen) {
    EXPECT_TRUE(Invariants::Broken().empty());

    Time::SetTimeScale(0);
    ASSERT_EQ(Invariants::Broken().size(), 1u);
    EXPECT_EQ(Invariants::Broken()[0],
              "paused only by a panel: the time scale is 0 and neither a pausing panel nor an advertisement is shown");

    map->SetActive(true);  // the map covers the board but does not pause: no excuse
    EXPECT_TRUE(Invariants::PausedOnlyByAPanel());
    map->SetActive(false);

    rate->rateUsPanel->SetActive(true);
    EXPECT_TRUE(Invariants::Broken().empty());
    rate->rateUsPanel->SetActive(false);

    ads.SetPolicy({.instant = false});
    ads.ShowRewarded([](bool) {});
    ASSERT_TRUE(ads.showing());
    EXPECT_FALSE(Invariants::PausedOnlyByAPanel());
    ads.Close();
    EXPECT_TRUE(Invariants::PausedOnlyByAPanel());
}

TEST_F(InvariantsTest, AShownPanelMustOfferAPressableWayOut) {
    rate->rateUsPanel->SetActive(true);
    Time::SetTimeScale(0);
    EXPECT_FALSE(Invariants::ShownPanelsCanClose());

    later->SetInteractable(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'RatePanel' is shown and its close button 'Later' cannot be pressed");
    later->SetInteractable(true);
    rate->rateUsPanel->SetActive(false);
    Time::SetTimeScale(1);

    map->SetActive(true);
    mapClose->gameObject()->SetActive(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'MapPanel' is shown and its close button 'MapClose' cannot be pressed");
    mapClose->gameObject()->SetActive(true);
    EXPECT_TRUE(Invariants::Broken().empty());
}

TEST_F(InvariantsTest, APausingPanelTheBackKeyDoesNotKnowNeedsAnyButtonOnIt) {
    GameObject* canvas = rate->gameObject();
    canvas->GetComponent<PanelCloser>()->panels.pop_back();
    rate->rateUsPanel->SetActive(true);
    Time::SetTimeScale(0);
    EXPECT_FALSE(Invariants::ShownPanelsCanClose());
    later->gameObject()->SetActive(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'RatePanel' is shown and has no button that can be pressed");
}

}  // namespace
}  // namespace rg

namespace rg::test {
namespace {

// The gold, store and board rules on a small level built in code.
class InvariantsOnALevel : public GameTest {};

TEST_F(InvariantsOnALevel, GoldStoreAndBoardRulesNameWhatIsWrong) {
    GameManager* manager = Boot();
    GameObject* shape = Place(2, 0, 0);
    Place(1, 1, 0);
    manager->SaveList();
    EXPECT_EQ(Invariants::Broken(), std::vector<std::string>{});

    const struct {
        const char* what;
        std::function<void()> breakIt, mend;
        const char* message;
    } cases[] = {
        {"negative gold", [&] { manager->baseCash = -1; }, [&] { manager->baseCash = 5; },
         "gold finite and not negative: the level's gold is -1"},
        {"gold not a number", [&] { manager->baseCash = std::nan(""); }, [&] { manager->baseCash = 5; },
         "gold finite and not negative: the level's gold is nan"},
        {"two shapes in a socket",
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(1, 0))->transform(), false); },
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(0, 0))->transform(), false); },
         "board in sockets: the socket 'X:1 Y:0' holds 2 shapes"},
        {"a listed shape out of its socket", [&] { shape->transform()->SetParent(nullptr, false); },
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(0, 0))->transform(), false); },
         "stands in no socket"},
    };
    for (const auto& c : cases) {
        c.breakIt();
        const std::vector<std::string> broken = Invariants::Broken();
        ASSERT_EQ(broken.size(), 1u) << c.what;
        EXPECT_NE(broken[0].find(c.message), std::string::npos) << c.what << ": " << broken[0];
        c.mend();
        EXPECT_EQ(Invariants::Broken(), std::vector<std::string>{}) << c.what;
    }
}

}  // namespace
}  // namespace rg::test
