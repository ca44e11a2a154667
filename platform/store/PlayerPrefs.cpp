#include "platform/store/PlayerPrefs.h"

#include <string>
#include <unordered_set>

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

std::unordered_set<std::string>& LazyKeys() {
    static auto* keys = new std::unordered_set<std::string>();
    return *keys;
}

// Writes to the internal store are never committed, so they never make a commit urgent.
void Wrote(const std::string& key) {
    if (CurrentStore()) PlayerPrefs::CommitSystem().Wrote(!LazyKeys().contains(key));
}

}  // namespace

StoreCommitSystem& PlayerPrefs::CommitSystem() {
    static StoreCommitSystem* system = new StoreCommitSystem();
    return *system;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
    Wrote(key);
}

void PlayerPrefs::SetFloat(const std::string& key, double value) {
    Store().SetFloat(key, value);
    Wrote(key);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    Wrote(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
    Wrote(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
    if (CurrentStore()) CommitSystem().Wrote(true);
}

void PlayerPrefs::CommitLazily(const std::string& key) {
    LazyKeys().insert(key);
}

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
