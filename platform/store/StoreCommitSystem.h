#pragma once

#include "platform/scene/Engine.h"

namespace rg {

// Commits the current store of PlayerPrefs at the end of every frame.
class StoreCommitSystem : public EngineSystem {
public:
    void EndOfFrame() override;
};

}  // namespace rg
