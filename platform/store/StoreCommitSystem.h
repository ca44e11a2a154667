#pragma once

#include <cstdint>

#include "platform/scene/Engine.h"

namespace rg {

// Commits the current store of PlayerPrefs at the end of a frame: at once after a write that
// a player would notice losing (a purchase, a merge, a level, a claim: every write but one of
// an accruing key), otherwise at most once a second of unscaled time (game time in headless
// runs), so that the earnings of every frame cost one commit a second and a kill loses at
// most the last second of them.
class StoreCommitSystem : public EngineSystem {
public:
    static constexpr double kInterval = 1.0;

    // A write went to the store; `urgent` ones are committed at the end of this frame.
    void Wrote(bool urgent) { _urgent |= urgent; }
    // Commits that took place.
    std::uint64_t commits() const { return _commits; }

    void EndOfFrame() override;
    void OnReset() override { _last = 0; }

private:
    bool _urgent = false;
    double _last = 0;  // unscaled time of the last commit
    std::uint64_t _commits = 0;
};

}  // namespace rg
