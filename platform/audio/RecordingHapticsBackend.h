#pragma once

#include "platform/audio/HapticsBackend.h"

namespace rg {

// Counts the vibrations asked for, for tests.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void LightImpact() override { ++_lightImpacts; }
    int lightImpacts() const { return _lightImpacts; }
    void Clear() { _lightImpacts = 0; }

private:
    int _lightImpacts = 0;
};

}  // namespace rg
