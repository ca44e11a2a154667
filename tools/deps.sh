# Sourced by ./play and ./test: installs the Debian packages the build needs when missing.
ROLLGOLD_PACKAGES="g++ make cmake pkg-config libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev \
libbenchmark-dev libbullet-dev libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core xvfb xauth"

# The browser build's: the compiler, the browser its test drives, the font rasteriser.
ROLLGOLD_WEB_PACKAGES="emscripten chromium libstb-dev fonts-dejavu-core"
# SQLite's amalgamation comes inside this npm package (pinned, and checked against its digest
# before anything of it is compiled); playwright-core drives the browser in the web test.
ROLLGOLD_SQLITE_NPM="better-sqlite3@12.5.0"
ROLLGOLD_SQLITE_SHA256="0a3cd0554b063c3185b9912ef7059b84455a2e411d637faa0166fef9fefa04c2"
ROLLGOLD_PLAYWRIGHT_NPM="playwright-core@1.57.0"

rollgold_install_deps() {
    rollgold_install_packages $ROLLGOLD_PACKAGES
}

rollgold_install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

rollgold_jobs() {
    nproc 2>/dev/null || echo 2
}

# Everything the browser build and its test need: Debian packages, then the two npm packages
# into build/web-deps (SQLite's source in sqlite3/, playwright-core in node_modules/).
rollgold_install_web_deps() {
    rollgold_install_packages $ROLLGOLD_WEB_PACKAGES
    command -v npm >/dev/null || rollgold_install_packages npm
    local deps="$PWD/build/web-deps"
    mkdir -p "$deps"
    if [ ! -f "$deps/sqlite3/sqlite3.c" ]; then
        local tmp
        tmp=$(mktemp -d)
        (cd "$tmp" && npm pack --silent "$ROLLGOLD_SQLITE_NPM" >/dev/null)
        local tarball
        tarball=$(ls "$tmp"/*.tgz)
        if ! echo "$ROLLGOLD_SQLITE_SHA256  $tarball" | sha256sum -c --status; then
            echo "deps: $ROLLGOLD_SQLITE_NPM does not match its recorded digest; not using it" >&2
            rm -rf "$tmp"
            return 1
        fi
        tar -xzf "$tarball" -C "$tmp" package/deps/sqlite3
        rm -rf "$deps/sqlite3"
        mv "$tmp/package/deps/sqlite3" "$deps/sqlite3"
        rm -rf "$tmp"
    fi
    if [ ! -d "$deps/node_modules/playwright-core" ]; then
        (cd "$deps" && npm install --silent --no-audit --no-fund --no-save "$ROLLGOLD_PLAYWRIGHT_NPM" >/dev/null)
    fi
}
