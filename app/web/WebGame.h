#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/GameVersion.h"

namespace rg {

// What the page asks of the game (from its address:
// ?script=FILE&save=NAME&fresh=1&seed=N&version=1|2|3|none&bench=SECONDS).
struct WebOptions {
    // An automation script in the page's file system, or empty for play.
    std::string script;
    // Measures the frame times of this many seconds of play, then prints them and ends; with
    // a script, the script sets the game up and the measurement starts where it ends.
    std::optional<double> benchSeconds;
    // The save file in the device's storage (IndexedDB through the page's file system).
    std::string savePath = "/save/save.db";
    bool freshSave = false;
    unsigned seed = 0;
    // The variant to play (a designer's option, as --game-version); the shipped one when absent.
    std::optional<GameVersion> gameVersion;
    std::string dataDir = "/data";
};

// The game in a browser page: the same scenes, store and advertisements as in the window,
// stepped once per animation frame with the real frame time, drawn on the page's canvas.
// The tab going hidden counts as the application going away: the quit hooks run and the
// save is written to the device; the game does not step while hidden. Shown again, the
// resume hooks run, so that a long hide earns the offline prize as a start after it would.
class WebGame {
public:
    explicit WebGame(WebOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Opens the store, the renderer and the first scene; false with a message.
    bool Start(std::string& error);
    // One animation frame; false once the game has ended (a script ran out or quit).
    bool Frame(double nowMs);
    // The page was hidden (true) or shown again.
    void Hidden(bool hidden);
    // The page is going away: the quit hooks, the store to disk, the device storage synced.
    void End();

    // The state dump as JSON, for the page.
    static std::string DumpJson();
    // Where the shown button or the object with that name is on the page, in CSS pixels from
    // the top left; nothing when it is not on the screen.
    std::optional<std::pair<double, double>> CssPointOf(const std::string& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace rg
