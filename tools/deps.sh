# Sourced by ./play and ./test: installs the Debian packages the build needs when missing.
ROLLGOLD_PACKAGES="g++ make cmake pkg-config libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev \
libbenchmark-dev libbullet-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core xvfb xauth"

rollgold_install_deps() {
    local missing=()
    for p in $ROLLGOLD_PACKAGES; do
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
