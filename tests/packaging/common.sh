# Shared by the packaging tests. Sourced, not run.
set -euo pipefail

build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app_id=org.kpstudio.KpStudio
version=$(sed -n 's/^project(KpStudio VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
failures=0

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@" >"$work/check.log" 2>&1; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        sed 's/^/    /' "$work/check.log" >&2
        failures=$((failures + 1))
    fi
}

# The files an installation into ROOT/PREFIX must hold, with an extra "lib/kpstudio" module.
installed_files() {
    echo bin/kpstudio bin/kptool lib/kpstudio/kptool_pictures.so \
        share/applications/$app_id.desktop share/mime/packages/$app_id.xml share/metainfo/$app_id.metainfo.xml \
        share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
        share/icons/hicolor/256x256/apps/$app_id.png share/man/man1/kpstudio.1.gz share/man/man1/kptool.1.gz \
        share/bash-completion/completions/kptool share/doc/kpstudio/copyright share/doc/kpstudio/changelog.gz
}

check_files() { # check_files ROOT
    local f missing=0
    for f in $(installed_files); do
        [ -e "$1/$f" ] || { echo "missing: $f"; missing=1; }
    done
    [ ! -e "$1/bin/kptool_pictures.so" ] || { echo "the module also sits beside kptool"; missing=1; }
    return $missing
}

png_size() { file -b "$1" | grep -q "PNG image data, $2 x $2"; }

# The desktop entry, the MIME package, the icons and the metainfo under SHARE.
check_desktop_files() {
    local share=$1
    check "desktop entry validates" desktop-file-validate "$share/applications/$app_id.desktop"
    check "desktop entry: one file, Graphics and 2DGraphics, the KP type" grep -qx \
        -e 'Exec=kpstudio %f' "$share/applications/$app_id.desktop"
    check "desktop entry: categories" grep -qx 'Categories=Graphics;2DGraphics;' "$share/applications/$app_id.desktop"
    check "desktop entry: MIME type" grep -qx 'MimeType=application/x-kknd2-tileset;' "$share/applications/$app_id.desktop"
    check "metainfo validates" appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
    check "metainfo names this release" grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml"
    check "48 pixel icon" png_size "$share/icons/hicolor/48x48/apps/$app_id.png" 48
    check "256 pixel icon" png_size "$share/icons/hicolor/256x256/apps/$app_id.png" 256
}

# xdg-mime knows a KP file by its first bytes without the extension, and by the extension alone.
mime_of() { XDG_DATA_DIRS="$1" XDG_DATA_HOME="$work/no-data" xdg-mime query filetype "$2"; }
check_mime() {
    local share=$1
    mkdir -p "$work/mime"
    cp "$src/examples/sample.kp" "$work/mime/tileset"
    printf 'not a tileset' >"$work/mime/named.kp"
    check "MIME type by its magic, without extension" \
        test "$(mime_of "$share:/usr/share" "$work/mime/tileset")" = application/x-kknd2-tileset
    check "MIME type by its extension" \
        test "$(mime_of "$share:/usr/share" "$work/mime/named.kp")" = application/x-kknd2-tileset
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "every check passed"
}
