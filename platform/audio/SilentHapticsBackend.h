#pragma once

#include "platform/audio/HapticsBackend.h"

namespace rg {

// No vibration (desktop, headless).
class SilentHapticsBackend final : public HapticsBackend {
public:
    void LightImpact() override {}
};

}  // namespace rg
