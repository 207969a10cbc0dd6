#!/usr/bin/env bash
# cmake --install into a temporary prefix, then both programs run from there, from another folder.
# install_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/common.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
check "installed files" check_files "$prefix"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
cp "$src/examples/sample.kp" tiles.kp
kptool=$prefix/bin/kptool
kpstudio=$prefix/bin/kpstudio

check "kptool --version" test "$("$kptool" --version)" = "kptool $version"
check "kpstudio --version" test "$("$kpstudio" --version)" = "kpstudio $version"
check "kptool --help names every command" bash -c \
    'out=$("$0" --help); for c in info convert dedupe replace-tile similar export import merge palette transform resize replace render diff dump build merge3; do grep -q "kptool $c" <<<"$out" || exit 1; done' "$kptool"
check "kpstudio --help" bash -c '"$0" --help | grep -q "^usage: kpstudio \[--lang en|zh_CN|original\] \[FILE.kp\]"' "$kpstudio"
check "kpstudio --lang refuses a language it lacks" bash -c \
    '"$0" --lang fr tiles.kp 2>"$1"; test $? = 2 && grep -q "unknown language" "$1"' "$kpstudio" "$work/lang.err"
check "kptool info" bash -c '"$0" info tiles.kp | grep -q "^variant: "' "$kptool"
check "kptool convert" "$kptool" convert tiles.kp converted.kp
check "kptool dedupe" "$kptool" dedupe tiles.kp deduped.kp
check "kptool dedupe --near" "$kptool" dedupe --near 16 -o near.kp tiles.kp
check "kptool similar" "$kptool" similar --max 16 tiles.kp
check "kptool replace-tile" "$kptool" replace-tile -o replaced-tile.kp tiles.kp 0 0
check "kptool export" "$kptool" export -o layer.bmp tiles.kp 0
check "kptool import (the picture module from lib/kpstudio)" "$kptool" import -o imported.kp layer.bmp
check "kptool merge" "$kptool" merge -o merged.kp tiles.kp converted.kp
check "kptool palette" "$kptool" palette -o colours.gpl tiles.kp
check "kptool palette --set" "$kptool" palette --set colours.gpl --remap -o recoloured.kp tiles.kp
check "the imported terrain is the exported layer" bash -c '"$0" info imported.kp | grep -q "^terrains: 1$"' "$kptool"
check "no library is missing" bash -c '! ldd "$0" "$1" "$2" | grep -q "not found"' "$kpstudio" "$kptool" \
    "$prefix/lib/kpstudio/kptool_pictures.so"

# The editor starts from the prefix: it takes its recovery lock once its window is up.
started_editor() {
    local data=$work/data
    XDG_DATA_HOME=$data XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen "$kpstudio" tiles.kp &
    local pid=$! i
    for i in $(seq 200); do
        if compgen -G "$data/kpstudio/recovery/*.lock" >/dev/null; then
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    kill "$pid"
    return 1
}
check "kpstudio starts from the prefix" started_editor

check "man pages name every kptool command and exit code" bash -c \
    'page=$(zcat "$0" | sed "s/\\\\-/-/g"); for w in info convert dedupe replace-tile similar export import merge palette transform resize diff dump build merge3 "TEXT FORM" "TILESETS IN GIT" "EXIT STATUS" --near --max --into --palette --dither --layer --set --remap; do grep -q -- "$w" <<<"$page" || { echo "$w"; exit 1; }; done' \
    "$prefix/share/man/man1/kptool.1.gz"
check "man page kpstudio(1)" bash -c 'zcat "$0" | grep -q "^\.TH KPSTUDIO 1"' "$prefix/share/man/man1/kpstudio.1.gz"

complete_words() { # complete_words WORD... : what the completion offers for the last word
    bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kptool; echo "${COMPREPLY[*]}"' \
        "$prefix/share/bash-completion/completions/kptool" "$@"
}
check "completion of commands" test "$(complete_words kptool '')" = "info convert dedupe replace-tile similar export import merge palette transform resize replace render diff dump build merge3 --help --version"
check "completion of diff options" test "$(complete_words kptool diff -)" = "--json --png"
check "completion of --palette" test "$(complete_words kptool import --palette '')" = "std highland urban desert picture"
check "completion of options" test "$(complete_words kptool export -)" = "-o --layer"
check "completion of --anchor" test "$(complete_words kptool resize --anchor '')" = "nw n ne w c e sw s se"
check "completion of a transform" test "$(complete_words kptool transform -o out.kp in.kp 0 rot)" = "rotate-cw rotate-ccw rotate-180"
check "completion of palette options" test "$(complete_words kptool palette -)" = "-o --set --remap"

check_desktop_files "$prefix/share"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
check_mime "$prefix/share"
finish
