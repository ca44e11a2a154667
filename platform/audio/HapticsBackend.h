#pragma once

namespace rg {

// What makes the device vibrate.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void LightImpact() = 0;
};

}  // namespace rg
