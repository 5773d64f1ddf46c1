# Shared helpers for the project's scripts. Source it; do not run it.

DICE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and playing the game needs.
DICE_PACKAGES=(cmake g++ pkg-config libsdl2-dev nlohmann-json3-dev libstb-dev librsvg2-bin fonts-dejavu-core)
# What the tests and benchmarks add (scripts/test installs them; the build leaves them out without them).
DICE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev)

# The fuzzing harnesses need clang and its libFuzzer runtime (scripts/fuzz).
DICE_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs the Debian packages the build needs; without root, prints the command to run and exits.
ensure_packages() {
    local missing=() package
    for package in "${DICE_PACKAGES[@]}" "$@"; do
        if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    if [[ "$(id -u)" -eq 0 ]]; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:" >&2
        echo "sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# Parallel job count for builds and test runs.
dice_jobs() {
    nproc 2>/dev/null || echo 2
}

# Configures and builds one preset from the repository root (extra arguments go to the build).
build_preset() {
    local preset="$1"
    shift
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$(dice_jobs)" "$@"
}
