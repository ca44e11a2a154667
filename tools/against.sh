# Sourced by the tools that measure this checkout against another commit (tools/bench-against.sh
# and tools/window-bench.sh --against), from the checkout's root. build_against REV TARGET checks
# REV out in a git worktree beside the build directory (build/against/SHORT/src, SHORT its short
# hash) and builds TARGET of it in build/against/SHORT/build, and TARGET of this checkout in the
# release preset, JOBS jobs each (default 6). It sets against_short, against_src (REV's
# checkout), against_bin (REV's build directory) and against_here (this checkout's short hash,
# with "+changes" when it has changes not committed).
build_against() {
    local rev=$1 target=$2 jobs=${JOBS:-6} sha
    sha=$(git rev-parse --verify "$rev^{commit}")
    against_short=${sha:0:7}
    against_here=$(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo "+changes")
    against_src=build/against/$against_short/src
    against_bin=build/against/$against_short/build

    # Commits from before the window drew its texts with stb_truetype configure only with SDL2_ttf.
    . tools/deps.sh
    rollgold_install_packages $ROLLGOLD_PACKAGES libsdl2-ttf-dev

    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
    if [ ! -d "$against_src" ]; then
        mkdir -p "$(dirname "$against_src")"
        git worktree add --detach "$against_src" "$sha" >/dev/null
    fi
    echo "building $against_short in build/against/$against_short ..." >&2
    cmake -S "$against_src" -B "$against_bin" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$against_bin" -j "$jobs" --target "$target" >/dev/null
    echo "building $against_here ..." >&2
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target "$target" >/dev/null
}
