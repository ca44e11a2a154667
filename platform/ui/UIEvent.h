#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rg {

// A list of listeners that widgets raise (a button's onClick). Listeners may be added and
// removed while it is raised: one removed is not called later in that raise, one added is
// called from the next raise on.
class UIEvent {
public:
    using Listener = std::function<void()>;
    using Token = std::uint64_t;

    Token AddListener(Listener l);
    // Removing an unknown or already removed token does nothing.
    void RemoveListener(Token t);
    void RemoveAllListeners();
    void Invoke();
    std::size_t listenerCount() const;

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    std::vector<Entry> _entries;
    Token _nextToken = 0;
    int _invoking = 0;
};

}  // namespace rg
