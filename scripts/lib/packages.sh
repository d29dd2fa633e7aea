# Installs the Debian packages the build, the tests, the Debian package and the demo need, when any
# is missing.
# Sourced by scripts/run, scripts/test and scripts/package.

VESTREL_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xkb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-apps imagemagick libxcb-xtest0-dev libxcb-composite0-dev libxau-dev
  # What the X server holds for a client, which the display tests and the benchmark read.
  libxcb-res0-dev
  # The window managers the display tests run under; mutter and KWin also as Wayland compositors
  # that run X programs through XWayland, drawing with Mesa's software renderer. KWin frames
  # windows with Plasma's Breeze decoration, as on Debian's KDE desktop.
  openbox metacity mutter xwayland libgl1-mesa-dri xfwm4 icewm i3-wm dbus-daemon
  # Screens divided into monitors: Xorg with the dummy video driver, laid out with xrandr.
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # Qt's Wayland platform, which Wayland sessions ask Qt programs to use: Vestrel must not.
  qt6-wayland
  kwin-x11 kwin-wayland breeze
  # sway as a Wayland compositor (its IPC client swaymsg comes with it) and grim to read its
  # screen; xhost (x11-xserver-utils, above) lets the tests' own user reach the XWayland that sway
  # runs as another.
  sway grim
  fonts-dejavu-core scowl
  # The accessibility tests: the AT-SPI bus and registry, and the client library for Python;
  # Orca, the screen reader, speaking through speech-dispatcher to its dummy output.
  at-spi2-core python3-gi gir1.2-atspi-2.0 orca speech-dispatcher
  # The check of the README's and the notes' links.
  python3
  clang libclang-rt-14-dev
  # A FUSE pass-through whose locks behave as NFS's, for a board folder in a network home.
  fuse3 libfuse3-dev
  # Where a test program stands when it hangs.
  gdb
  desktop-file-utils appstream man-db dpkg-dev file lintian
)

vestrel_install_packages() {
  local missing=()
  local p
  for p in "${VESTREL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
