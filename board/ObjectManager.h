#pragma once

#include "platform/scene/Component.h"

namespace rg {

class GameManager;

// The shape record: its merge level and the gold it pays per ball hit.
class ObjectManager : public Component {
    RG_COMPONENT(ObjectManager)

public:
    Ref<GameManager> _gameManager;
    int level = 1;
    double value = 1;

    void Awake() override;
    void Start() override;
    // The floating "$" text of a hit worth val.
    void ShowRewardText(double val);
};

}  // namespace rg
