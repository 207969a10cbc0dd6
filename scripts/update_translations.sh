#!/bin/bash
# Refreshes translations/kpstudio_*.ts from the texts in src/: new texts are added as unfinished, texts
# no longer in the code are dropped. Run it after adding or changing a text shown in the window, then
# translate every unfinished entry (Qt Linguist: `linguist translations/kpstudio_zh_CN.ts`, or by
# editing the XML) and remove its type="unfinished". The build compiles the .ts files with lrelease.
#
# With --check it changes nothing and fails when the .ts files are not what a refresh would leave, or
# hold an unfinished, obsolete or empty entry, or Chinese in the English translation (the test
# translations.up_to_date runs this).
#
# usage: scripts/update_translations.sh [--check] [LUPDATE]
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
lupdate=${1:-${LUPDATE:-}}
if [[ -z $lupdate ]]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" "$(command -v lupdate || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      lupdate=$candidate
      break
    fi
  done
fi
if [[ -z $lupdate ]]; then
  echo "update_translations.sh: lupdate not found (Debian: apt-get install qt6-l10n-tools)" >&2
  exit 1
fi
files=(translations/kpstudio_en.ts translations/kpstudio_zh_CN.ts)

# No line numbers: an entry changes only when its text does, so parallel branches merge cleanly.
refresh() {
  "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h src -ts "$@"
}

if ! $check; then
  refresh "${files[@]}"
  grep -c 'type="unfinished"' "${files[@]}" | sed 's/$/ unfinished/' || true
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=()
for file in "${files[@]}"; do
  cp "$file" "$work/"
  copies+=("$work/$(basename "$file")")
done
refresh "${copies[@]}"
failed=0
for file in "${files[@]}"; do
  if ! diff -u "$file" "$work/$(basename "$file")"; then
    echo "$file: not what lupdate makes of the sources (above); run scripts/update_translations.sh" >&2
    failed=1
  fi
  if grep -nE 'type="(unfinished|obsolete|vanished)"|<translation( [^>]*)?/>|<translation></translation>' "$file"; then
    echo "$file: entries above are unfinished, obsolete or empty" >&2
    failed=1
  fi
done
if grep -nP '<translation>.*[\x{3000}-\x{9fff}\x{ff00}-\x{ffef}]' translations/kpstudio_en.ts; then
  echo "translations/kpstudio_en.ts: Chinese left in the English translation (above)" >&2
  failed=1
fi
exit $failed
