#pragma once

#include <cstdint>
#include <vector>

namespace rg {

// The running components of one class (awake, enabled, on an active object, not destroyed),
// kept by the engine as they start and stop running, so that the window and the UI visit
// them without scanning every component of the scene. A class joins with RG_LISTED(T).
template <class T>
class ComponentList {
public:
    // In the order they started running. A component that stops running while the list is
    // walked leaves a null in its place until the next call.
    static const std::vector<T*>& Running() {
        if (_nulls > 0) Compact();
        return _items;
    }

    static void Set(T* c, bool running) {
        std::uint32_t& index = c->_listIndex;
        if (running == (index != kNone)) return;
        if (running) {
            index = static_cast<std::uint32_t>(_items.size());
            _items.push_back(c);
        } else {
            _items[index] = nullptr;
            index = kNone;
            ++_nulls;
        }
    }

private:
    static constexpr std::uint32_t kNone = ~0u;

    static void Compact() {
        std::size_t w = 0;
        for (T* c : _items) {
            if (!c) continue;
            c->_listIndex = static_cast<std::uint32_t>(w);
            _items[w++] = c;
        }
        _items.resize(w);
        _nulls = 0;
    }

    static inline std::vector<T*> _items;
    static inline std::size_t _nulls = 0;
};

// Puts a component class in its ComponentList (inside the class body, after RG_COMPONENT).
// clang-format off
#define RG_LISTED(T)                                                                            \
public:                                                                                         \
    void ListRunning(bool running) override { ::rg::ComponentList<T>::Set(this, running); }      \
private:                                                                                        \
    friend class ::rg::ComponentList<T>;
// clang-format on

}  // namespace rg
