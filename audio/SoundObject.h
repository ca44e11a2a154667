#pragma once

#include "platform/scene/Component.h"

namespace rg {

class AudioSource;

// Removes a one-shot sound object once its sound has ended.
class SoundObject : public Component {
    RG_COMPONENT(SoundObject)

public:
    Ref<AudioSource> clip;

    void Start() override;
    void Update() override;
};

}  // namespace rg
