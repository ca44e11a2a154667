#include "platform/store/PlayerPrefs.h"

#include "platform/scene/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreCommitSystem.h"

namespace rg {

namespace {

// The internal store outlives every other static, as the engine does: a store destroyed
// during static teardown must still find it.
MemoryStore& InternalStore() {
    static MemoryStore* store = new MemoryStore();
    return *store;
}

KeyValueStore*& CurrentStore() {
    static KeyValueStore* current = nullptr;
    return current;
}

StoreCommitSystem& CommitSystem() {
    static StoreCommitSystem* system = new StoreCommitSystem();
    return *system;
}

}  // namespace

void PlayerPrefs::SetStore(KeyValueStore* store) {
    CurrentStore() = store;
    // Engine::Reset keeps the systems, so one registration serves the whole run.
    if (store)
        Engine::Get().AddSystem(&CommitSystem());
    else
        Engine::Get().RemoveSystem(&CommitSystem());
}

KeyValueStore& PlayerPrefs::Store() {
    KeyValueStore* s = CurrentStore();
    return s ? *s : InternalStore();
}

void PlayerPrefs::OnStoreDestroyed(KeyValueStore* store) {
    if (CurrentStore() == store) SetStore(nullptr);
}

}  // namespace rg
