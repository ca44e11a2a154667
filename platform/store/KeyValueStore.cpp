/*
 * Implements the typed access shared by all stores on top of the Find and Put that a subclass
 * supplies. Getters convert nothing: the stored variant must hold exactly the requested type.
 */
#include "platform/store/KeyValueStore.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

// The subclass part is already gone here, so PlayerPrefs may only compare the pointer and must not
// call into the store.
KeyValueStore::~KeyValueStore() {
    PlayerPrefs::OnStoreDestroyed(this);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const StoreValue* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

double KeyValueStore::GetFloat(const std::string& key, double defaultValue) const {
    const StoreValue* v = Find(key);
    const double* d = v ? std::get_if<double>(v) : nullptr;
    return d ? *d : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const StoreValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}

void KeyValueStore::SetFloat(const std::string& key, double value) {
    // SQLite turns a NaN into NULL, and no reader could make sense of it or of an infinity.
    if (!std::isfinite(value)) {
        Log::Warning("store: refused to store " + std::string(std::isnan(value) ? "NaN" : "an infinity") +
                     " under key '" + key + "'; the key keeps its value");
        return;
    }
    Put(key, StoreValue(value));
}

const char* KeyValueStore::TypeName(const StoreValue& value) {
    // The cases follow the order of the alternatives in StoreValue (int 0, double 1, string 2);
    // reordering that variant means changing them too.
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace rg
