/*
 * Keeps one installed pointer in a function-local static and falls back to a silent static object
 * whenever that pointer is null.
 */
#include "platform/audio/Haptics.h"

#include "platform/audio/SilentHapticsBackend.h"

namespace rg {

HapticsBackend*& Haptics::Installed() {
    static HapticsBackend* installed = nullptr;
    return installed;
}

HapticsBackend& Haptics::backend() {
    if (HapticsBackend* b = Installed()) return *b;
    static SilentHapticsBackend silent;
    return silent;
}

void Haptics::SetBackend(HapticsBackend* backend) {
    Installed() = backend;
}

}  // namespace rg
