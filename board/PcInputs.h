#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

// Desktop aid: the number keys 1 to 9 place the shape templates 0 to 8 for free in the first
// empty socket. Such shapes are not on the board list and are never saved.
class PcInputs : public Component {
    RG_COMPONENT(PcInputs)

public:
    std::vector<Ref<GameObject>> sockets;
    std::vector<Ref<GameObject>> objectTemplates;
    int _defaultLayer = 0;

    void Update() override;
    void SpawnClick(int objectIndex);
    bool Spawnable() const;

private:
    void Spawn(int objectIndex, int index);
};

}  // namespace rg
