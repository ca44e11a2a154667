// The browser build's entry: the page (index.html) sets Module.rgOptions from its address
// and, for a script, writes the script into the page's file system before the game starts.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/web/WebGame.h"

namespace {
std::unique_ptr<rg::WebGame> game;

// clang-format off
EM_JS(char*, rg_web_option, (const char* name), {
    const o = Module.rgOptions || {};
    const v = o[UTF8ToString(name)];
    return allocateUTF8(v === undefined || v === null ? "" : String(v));
});
// The save folder lives in IndexedDB; it is read back before the game starts, and the page
// writes it out again when it is hidden or closed.
EM_JS(void, rg_web_mount_save, (), {
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    FS.syncfs(true, (err) => {
        if (err) console.error("rollgold: the save could not be read from the device: " + err);
        _rg_web_start();
    });
    const hidden = () => _rg_web_hidden(document.visibilityState === "hidden" ? 1 : 0);
    document.addEventListener("visibilitychange", hidden);
    window.addEventListener("pagehide", () => _rg_web_hidden(1));
    window.addEventListener("pageshow", hidden);
});
EM_JS(void, rg_web_failed, (const char* message), {
    const text = UTF8ToString(message);
    console.error("rollgold: " + text);
    Module.rgExitCode = 2;
    if (Module.onGameFailed) Module.onGameFailed(text);
});
// clang-format on

std::string Option(const char* name) {
    char* v = rg_web_option(name);
    std::string s = v;
    std::free(v);
    return s;
}

void Frame() {
    if (game && !game->Frame(emscripten_get_now())) emscripten_cancel_main_loop();
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void rg_web_start() {
    rg::WebOptions options;
    options.script = Option("script");
    // A save name from the address names a file of the save folder and nothing else.
    const std::string save = Option("save");
    if (!save.empty()) {
        if (save.size() > 64 ||
            save.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                std::string::npos) {
            rg_web_failed("the save name may have up to 64 letters, digits, '-' and '_'");
            return;
        }
        options.savePath = "/save/" + save + ".db";
    }
    options.freshSave = Option("fresh") == "1";
    options.seed = static_cast<unsigned>(std::strtoul(Option("seed").c_str(), nullptr, 10));
    if (const std::string version = Option("version"); !version.empty()) {
        options.gameVersion = rg::CommandLine::ParseGameVersion(version);
        if (!options.gameVersion) {
            rg_web_failed("the version may be 1, 2, 3 or none");
            return;
        }
    }
    if (const std::string bench = Option("bench"); !bench.empty()) {
        char* end = nullptr;
        const double seconds = std::strtod(bench.c_str(), &end);
        if (end == bench.c_str() || *end != '\0' || !(seconds > 0 && seconds <= 3600)) {
            rg_web_failed("the benchmark's length is a number of seconds above 0 and up to 3600");
            return;
        }
        options.benchSeconds = seconds;
    }
    game = std::make_unique<rg::WebGame>(options);
    std::string error;
    if (!game->Start(error)) {
        rg_web_failed(error.c_str());
        game.reset();
        return;
    }
    emscripten_set_main_loop(Frame, 0, false);
}

EMSCRIPTEN_KEEPALIVE void rg_web_hidden(int hidden) {
    if (game) game->Hidden(hidden != 0);
}

// Where a button or an object is, "x y" in CSS pixels, or "" (a string the caller must not free).
EMSCRIPTEN_KEEPALIVE const char* rg_web_point(const char* name) {
    static std::string last;
    last.clear();
    if (game)
        if (auto p = game->CssPointOf(name)) last = std::to_string(p->first) + " " + std::to_string(p->second);
    return last.c_str();
}

// The state dump, for the page and its test (a string the caller must not free); "{}" until
// the game has started.
EMSCRIPTEN_KEEPALIVE const char* rg_web_dump() {
    static std::string last;
    last = game ? rg::WebGame::DumpJson() : "{}";
    return last.c_str();
}
}

int main() {
    rg_web_mount_save();
    return 0;
}
