#!/usr/bin/env bash
# The Debian package: built with CPack, unpacked with dpkg-deb -x, its files, dependencies, desktop
# entry and metainfo checked, and lintian without errors or warnings.
# deb_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/common.sh"

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$work/out/kpstudio_${version}_amd64.deb
check "kpstudio_${version}_amd64.deb is built" test -f "$deb"
dpkg-deb -x "$deb" "$work/root"
check "packaged files" check_files "$work/root/usr"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libqt6widgets6 libqt6svg6 libqt6multimedia6 qt6-image-formats-plugins \
    gstreamer1.0-plugins-base; do
    check "depends on $needed" grep -q "\b$needed\b" <<<"$depends"
done
check "depends on a font with the tooltips' Chinese characters" \
    grep -q "fonts-noto-cjk | fonts-wqy-microhei" <<<"$depends"
check "recommends bash-completion for kptool's completion" \
    grep -q "\bbash-completion\b" <<<"$(dpkg-deb -f "$deb" Recommends)"
check "no ldconfig calls for the private picture module" \
    bash -c '! dpkg-deb --ctrl-tarfile "$0" | tar -t | grep -q "post\(inst\|rm\)"' "$deb"
check "package metadata" test "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = \
    "Package: kpstudio Version: $version Architecture: amd64 "
check "programs are stripped" bash -c '! file "$0"/usr/bin/* | grep -q "not stripped"' "$work/root"
check_desktop_files "$work/root/usr/share"
check "lintian finds no errors and no warnings" lintian --fail-on error,warning --tag-display-limit 0 "$deb"
finish
