#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rg {

// A multicast callback list raised synchronously in subscription order. A handler may
// subscribe or unsubscribe anyone while the channel is raised: a handler removed during
// a raise is not called afterwards in that raise, one added during a raise is called
// from the next raise on.
template <class... Args>
class EventChannel {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler h) {
        Token t = ++_nextToken;
        _entries.push_back({t, std::move(h)});
        return t;
    }
    void Unsubscribe(Token t) {
        for (auto& e : _entries)
            if (e.token == t) e.token = 0;
        if (_raising == 0) Compact();
    }
    void Raise(Args... args) {
        ++_raising;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (_entries[i].token == 0) continue;
            Handler h = _entries[i].handler;  // a copy: the handler may unsubscribe itself
            h(args...);
        }
        if (--_raising == 0) Compact();
    }
    bool HasSubscribers() const {
        for (const auto& e : _entries)
            if (e.token != 0) return true;
        return false;
    }
    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& e : _entries) n += e.token != 0;
        return n;
    }
    void Clear() {
        for (auto& e : _entries) e.token = 0;
        if (_raising == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> _entries;
    Token _nextToken = 0;
    int _raising = 0;
};

}  // namespace rg
