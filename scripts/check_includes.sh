#!/bin/bash
# Fails when a file in src/ includes a header of a room it does not stand on: every
# #include "ROOM/..." must name the file's own room or a room below it, as the table "Which room stands
# on which" in ARCHITECTURE.md lists them (a room may include the rooms of its row and, through them,
# every room below those). Names each such file and include, whether it points up or sideways, a room
# of src/ missing from the table, and a cycle in the table itself. A room's CMakeLists.txt may link
# only the libraries of the rooms it stands on, by the same rule.
#
# usage: scripts/check_includes.sh [TREE]   (TREE: the folder holding ARCHITECTURE.md and src/)
set -euo pipefail
tree=${1:-"$(dirname "$0")/.."}
cd "$tree"
map=ARCHITECTURE.md
heading='## Which room stands on which'

declare -A stands=() below=()
in_table=false
while IFS= read -r line; do
  if [[ $line == "$heading"* ]]; then
    in_table=true
    continue
  fi
  $in_table || continue
  [[ $line == '## '* ]] && break
  # A row: | `room/` | `a/`, `b/` |   (— for none); the head and its rule have no backticked room.
  if [[ $line =~ ^\|[[:space:]]*\`([a-z0-9_]+)/?\`[[:space:]]*\|(.*)\|[[:space:]]*$ ]]; then
    room=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    names=$(grep -oE '`[a-z0-9_]+/?`' <<<"$rest" | tr -d '`/' | tr '\n' ' ' || true)
    stands[$room]=$names
  fi
done <"$map"
if ((${#stands[@]} == 0)); then
  echo "$map: no table under \"$heading\"" >&2
  exit 1
fi

failed=0
# Every room below each room: what its row names, and what those stand on, and so on.
for room in "${!stands[@]}"; do
  declare -A seen=()
  todo=(${stands[$room]})
  while ((${#todo[@]})); do
    next=${todo[0]}
    todo=("${todo[@]:1}")
    [[ -n ${seen[$next]:-} ]] && continue
    seen[$next]=1
    if [[ -z ${stands[$next]+set} ]]; then
      echo "$map: $room stands on $next, which has no row of its own" >&2
      failed=1
      continue
    fi
    todo+=(${stands[$next]})
  done
  if [[ -n ${seen[$room]:-} ]]; then
    echo "$map: $room stands on itself through the rooms below it (a cycle)" >&2
    failed=1
  fi
  below[$room]=" ${!seen[*]} "
  unset seen
done

for dir in src/*/; do
  room=$(basename "$dir")
  if [[ -z ${stands[$room]+set} ]]; then
    echo "src/$room/: a room missing from the table \"$heading\" in $map" >&2
    failed=1
    continue
  fi
  while IFS=: read -r file number text; do
    [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([a-z0-9_]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    [[ $target == "$room" || ${below[$room]} == *" $target "* ]] && continue
    if [[ -n ${below[$target]+set} && ${below[$target]} == *" $room "* ]]; then
      way="up: $target stands on $room"
    else
      way="sideways: $room does not stand on $target"
    fi
    echo "$file:$number: ${text#"${text%%[![:space:]]*}"} points $way" >&2
    failed=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z0-9_]+/' "src/$room" || true)
done

# The libraries each room makes, and which of them each room's CMakeLists.txt links: the same rule.
declare -A home=()
for list in src/*/CMakeLists.txt; do
  room=$(basename "$(dirname "$list")")
  for library in $(grep -oE 'add_library\([a-z0-9_]+' "$list" | sed 's/add_library(//'); do
    home[$library]=$room
  done
done
for list in src/*/CMakeLists.txt; do
  room=$(basename "$(dirname "$list")")
  [[ -n ${below[$room]+set} ]] || continue
  # Each target_link_libraries call on one line, comments dropped, with the line it starts on.
  while IFS=: read -r number call; do
    for library in $call; do
      target=${home[$library]:-}
      [[ -z $target || $target == "$room" || ${below[$room]} == *" $target "* ]] && continue
      echo "$list:$number: links $library of $target/, a room $room does not stand on" >&2
      failed=1
    done
  done < <(awk '{ sub(/#.*/, "") }
                /target_link_libraries\(/ { open = 1; start = NR; text = "" }
                open { text = text " " $0; if ($0 ~ /\)/) { open = 0; gsub(/[()]/, " ", text); print start ":" text } }' "$list")
done
exit $failed
