/*
 * Counts light impacts in a recorder to show that Haptics passes them to the installed backend,
 * and that null brings back the silent one.
 */
#include <gtest/gtest.h>

#include "platform/audio/Haptics.h"
#include "platform/audio/RecordingHapticsBackend.h"

namespace rg {
namespace {

TEST(Haptics, LightImpactsReachTheInstalledBackend) {
    RecordingHapticsBackend recorder;
    Haptics::LightImpact();  // silent backend: nothing to see, nothing breaks
    Haptics::SetBackend(&recorder);
    EXPECT_EQ(&Haptics::backend(), &recorder);
    Haptics::LightImpact();
    Haptics::LightImpact();
    EXPECT_EQ(recorder.lightImpacts(), 2);
    // The recorder is a local and must not stay installed after the test.
    Haptics::SetBackend(nullptr);
    Haptics::LightImpact();
    EXPECT_EQ(recorder.lightImpacts(), 2);
    EXPECT_NE(&Haptics::backend(), &recorder);
}

}  // namespace
}  // namespace rg
