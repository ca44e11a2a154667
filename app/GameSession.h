#pragma once

#include <cstdint>
#include <optional>

#include "core/GameVersion.h"

namespace rg {

class AdsService;
class KeyValueStore;

// One game in this process, from its start to its quit. The headless runner, the window, the
// browser page and the board matrix begin and end their games alike through it, also when a
// process plays several games one after another.
class GameSession {
public:
    struct Options {
        KeyValueStore* store = nullptr;          // the save the game plays on (none: the engine's own)
        AdsService* ads = nullptr;               // the advertisements it shows
        std::optional<GameVersion> gameVersion;  // the variant chosen for the run
        std::uint32_t seed = 0;
        bool clearTemplates = false;  // the templates made before the run go too
    };

    // A fresh process state: the engine's scenes and routines, input, the widgets' event
    // state, the screen's size, the quit hooks, the game's one-time flags, the sounds' counts
    // and the random seed; then the store and the advertisements are plugged in.
    explicit GameSession(const Options& options);
    // Unplugs what the session plugged in (the store after the scenes, so nothing writes to a
    // store that is gone) and clears the scenes' build list. No quit: see Quit.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Quits as the game expects: the quit hooks with the scene alive, then the scene goes (its
    // disable and destroy steps may still write), then the store is written. False when the
    // store could not be written. Once: a second call answers as the first did.
    bool Quit();

private:
    bool _hasStore;
    std::optional<bool> _saved;
};

}  // namespace rg
