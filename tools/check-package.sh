#!/usr/bin/env bash
# Makes the Debian package of a built tree (build/ unless given) with CPack and checks it: the files
# it installs, the library dependencies found in its binaries, the desktop entry and metainfo, and
# lintian's verdict (no errors). The package stays in the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${1:-build}" && pwd)

rm -f "$build_dir"/orvelle_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
debs=("$build_dir"/orvelle_*.deb)
deb=${debs[0]}
echo "package: $deb"

status=0
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for file in \
  ./usr/bin/orvelle ./usr/bin/orvelle-cli ./usr/libexec/orvelle/orvelle-picture \
  ./usr/share/orvelle/demo.qmap ./usr/share/orvelle/skin/e.jpg ./usr/share/orvelle/skin/font.png \
  ./usr/share/doc/orvelle/readme.txt ./usr/share/doc/orvelle/copyright \
  ./usr/share/doc/orvelle/changelog.gz \
  ./usr/share/man/man1/orvelle.1.gz ./usr/share/man/man1/orvelle-cli.1.gz \
  ./usr/share/applications/orvelle.desktop ./usr/share/icons/hicolor/scalable/apps/orvelle.svg \
  ./usr/share/mime/packages/orvelle.xml \
  ./usr/share/metainfo/org.example.orvelle.metainfo.xml; do
  if ! grep -qxF "$file" <<<"$contents"; then
    echo "the package lacks $file" >&2
    status=1
  fi
done
if grep -q '^\./usr/local/' <<<"$contents"; then
  echo "the package installs under /usr/local" >&2
  status=1
fi

# The libraries come from the binaries; the display plugin, loaded at run time, is named by hand.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# One alternative a line, its package name alone.
named=$(sed 's/, */\n/g; s/ *| */\n/g' <<<"$depends" | awk '{print $1}')
for package in libc6 libstdc++6 zlib1g libqt6core6 libqt6gui6 libqt6widgets6 libqt6opengl6 \
  libqt6openglwidgets6 libopengl0 libglu1-mesa qt6-qpa-plugins; do
  if ! grep -qxF "$package" <<<"$named"; then
    echo "Depends lacks $package" >&2
    status=1
  fi
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/orvelle.desktop" || status=1
appstreamcli validate --no-net --explain \
  "$unpacked/usr/share/metainfo/org.example.orvelle.metainfo.xml" || status=1
lintian --fail-on error "$deb" || status=1
exit $status
