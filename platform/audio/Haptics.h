#pragma once

#include "platform/audio/HapticsBackend.h"

namespace rg {

// Short vibrations of the device.
class Haptics {
public:
    // The light tick the game plays on an earning or a payment.
    static void LightImpact() { backend().LightImpact(); }

    // The backend in use; the silent one until another is set.
    static HapticsBackend& backend();
    // Installs a backend (not owned); nullptr returns to the silent one.
    static void SetBackend(HapticsBackend* backend);

private:
    static HapticsBackend*& Installed();
};

}  // namespace rg
