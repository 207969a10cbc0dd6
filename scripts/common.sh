# Shared by ./run and ./test: installs missing Debian packages and builds the project.
# Sourced, not run.

KP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the editor, its tests, benchmarks and fuzzer need, as Debian 12 package names.
KP_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-image-formats-plugins libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  xvfb xauth xdotool x11-apps fonts-dejavu-core
  imagemagick zlib1g-dev libpng-dev xclip
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev fakeroot file lintian
  git
)

# The window's tooltips are Chinese: ./run makes sure a font with those characters is there, either of
# the two the package accepts, installing the smaller one when neither is.
KP_CJK_FONTS=(fonts-noto-cjk fonts-wqy-microhei)
kp_install_cjk_font() {
  local font
  for font in "${KP_CJK_FONTS[@]}"; do
    [ -z "$(kp_missing_packages "$font")" ] && return 0
  done
  kp_install fonts-wqy-microhei
}

kp_missing_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

# Installs what is missing from the given package list; as non-root only says how.
kp_install() {
  local missing
  missing=$(kp_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing. Install them as root with:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends $missing" >&2
    exit 1
  fi
  echo "Installing missing packages: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
}

# kp_build DIR [cmake options...]: configures (once) and builds a tree. Every target is built in unity
# batches (CMake's eight files a batch; the test programs keep their own): a fresh clone's first build
# takes about a third less processor time, and an edit rebuilds its batch.
kp_build() {
  local dir="$1"
  shift
  cmake -S "$KP_ROOT" -B "$KP_ROOT/$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
  cmake --build "$KP_ROOT/$dir" --parallel "$(nproc)"
}
