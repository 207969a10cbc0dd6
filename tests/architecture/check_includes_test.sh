#!/bin/bash
# The include check on small trees made here: it passes a tree whose includes and links all point down,
# and fails, naming file and include or library, on each way a tree can break its table.
# usage: check_includes_test.sh SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree of three rooms, top standing on middle standing on base, plus whatever a case adds.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/base" "$work/tree/src/middle" "$work/tree/src/top"
  cat >"$work/tree/ARCHITECTURE.md" <<'MAP'
# Map

## Which room stands on which

| room | stands on |
|---|---|
| `base/` | — |
| `middle/` | `base/` |
| `top/` | `middle/` |

## Next section, whose tables the check leaves alone

| `base/` | `top/` |
MAP
  printf '#include "base/b.h"\n' >"$work/tree/src/middle/m.cpp"
  printf '#include "top/t.h"\n#include "base/b.h"\n' >"$work/tree/src/top/t.cpp"
  printf 'add_library(kp_base STATIC b.cpp)\n' >"$work/tree/src/base/CMakeLists.txt"
  printf 'add_library(kp_middle STATIC m.cpp)\ntarget_link_libraries(kp_middle PUBLIC kp_base) # kp_top once\n' \
    >"$work/tree/src/middle/CMakeLists.txt"
  printf 'add_library(kp_top STATIC t.cpp)\ntarget_link_libraries(kp_top PUBLIC kp_middle\n    kp_base Qt6::Gui)\n' \
    >"$work/tree/src/top/CMakeLists.txt"
}

# case name | expected exit | text the output must hold | what the case does to the tree (the rest)
cases=(
  'a tree that keeps its table|0||true'
  'an include two rows down|0||printf "#include \"base/b.h\"\n" >src/top/deep.h'
  'an upward include|1|src/base/b.cpp:2: #  include "top/t.h" points up: top stands on base|printf "// why\n  #  include \"top/t.h\"\n" >src/base/b.cpp'
  'a sideways include|1|src/middle/x.h:1: #include "side/s.h" points sideways: middle does not stand on side|mkdir src/side; sed -i "s/^| .middle\/. .*/&\n| \`side\/\` | \`base\/\` |/" ARCHITECTURE.md; printf "#include \"side/s.h\"\n" >src/middle/x.h'
  'a room the table leaves out|1|src/extra/: a room missing from the table|mkdir src/extra'
  'a cycle in the table|1|base stands on itself through the rooms below it|sed -i "s/^| .base\/. .*/| \`base\/\` | \`top\/\` |/" ARCHITECTURE.md'
  'no table at all|1|no table under|printf "# Map\n" >ARCHITECTURE.md'
  'a library linked upward|1|src/base/CMakeLists.txt:2: links kp_top of top/, a room base does not stand on|printf "target_link_libraries(kp_base\n    PRIVATE kp_top)\n" >>src/base/CMakeLists.txt'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected text change <<<"$entry"
  make_tree
  (cd "$work/tree" && eval "$change")
  output=$("$script" "$work/tree" 2>&1)
  status=$?
  if [[ $status != "$expected" ]]; then
    echo "FAIL $name: exit $status, expected $expected; output:" && echo "$output"
    failed=1
  elif [[ -n $text && $output != *"$text"* ]]; then
    echo "FAIL $name: output lacks \"$text\"; output:" && echo "$output"
    failed=1
  else
    echo "ok   $name"
  fi
done
exit $failed
