#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace rg {

class GameObject;

// Asks the player to rate the game once they have played cooldownTime seconds of game time
// in a scene after the tutorial. Rating opens the store page and ends the prompts for good;
// "later" closes the panel until the next scene start. The game is paused while it is open.
class RateUsPopup : public Component {
    RG_COMPONENT(RateUsPopup)

public:
    // The game's page in the store; only http and https addresses are opened.
    static inline const std::string kDefaultStorePage = "https://store.rollgold.example/app/rollgold";

    Ref<GameObject> rateUsPanel;
    float cooldownTime = 180;
    float timer = 0;      // seconds left before the prompt
    bool isOpen = false;  // the prompt has been shown in this scene
    std::string storePage = kDefaultStorePage;

    void Start() override;
    void Update() override;

    void Later();
    void RateUs();

    void RemapRefs(const RefRemap& remap) override { remap(rateUsPanel); }
};

}  // namespace rg
