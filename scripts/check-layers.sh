#!/usr/bin/env bash
# Fails when an include crosses the layers, printing each offending
# file:line. The folders stand in this order, and a file includes only
# headers of its own folder and the ones below it:
#   platform < store < link < charts < forms < dialogs < windows < frame
# platform/ is three libraries (platform/CMakeLists.txt says which file is in
# which): core < draw < widgets. store/ and link/ use platform core only and
# no Qt Gui or Qt Widgets header; charts/ uses no widgets (platform widgets or
# Qt Widgets). tests/<folder> includes that folder and the ones below it, the
# helpers of tests/support and of test folders at or below it, and tools/.
#
# Usage: scripts/check-layers.sh   (from anywhere; exit 1 when something crosses)
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([platform]=0 [store]=1 [link]=2 [charts]=3 [forms]=4 [dialogs]=5 [windows]=6 [frame]=7)
# The test folders that are no product folder stand where what they test stands.
declare -A test_rank=([tools]=2 [userpath]=7)
declare -A part_rank=([ost_platform_core]=0 [ost_platform_draw]=1 [ost_platform_widgets]=2)

# Which platform library each platform file is in.
declare -A part
while read -r lib file; do
  part[$file]=${part_rank[$lib]}
done < <(awk '
  match($0, /ost_library\([A-Za-z_]+/) { lib = substr($0, RSTART + 12, RLENGTH - 12) }
  { for (i = 1; i <= NF; ++i) if ($i ~ /\.(h|cpp)$/ && lib != "") print lib, $i }' platform/CMakeLists.txt)

# The Qt modules a header of angle brackets belongs to: 1 Gui, 2 Widgets.
qt_root=$(dirname "$(find /usr/include /usr/local/include /opt -path '*/QtWidgets/QWidget' -print -quit 2>/dev/null || true)" 2>/dev/null)
qt_root=${qt_root%/QtWidgets}
qt_module() { # header
  if [ -n "$qt_root" ] && [ -e "$qt_root/QtWidgets/$1" ]; then echo 2
  elif [ -n "$qt_root" ] && [ -e "$qt_root/QtGui/$1" ]; then echo 1
  else echo 0; fi
}
declare -A qt_cache

status=0
report() { # file line text why
  echo "$1:$2: $3   ($4)"
  status=1
}

check_file() { # file own_rank own_part(-1 outside platform) is_test test_folder
  local file=$1 own=$2 own_part=$3 is_test=$4 tfolder=$5
  local n=0 line target folder header
  while IFS= read -r line; do
    n=$((n + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    target=${BASH_REMATCH[2]}
    if [ "${BASH_REMATCH[1]}" = "<" ]; then
      [[ $target =~ ^Q[A-Za-z]+$ ]] || continue
      if [ -z "${qt_cache[$target]+x}" ]; then qt_cache[$target]=$(qt_module "$target"); fi
      local module=${qt_cache[$target]}
      if [ "$own_part" -eq 0 ] && [ "$module" -ge 1 ]; then
        report "$file" "$n" "$line" "platform core uses Qt Core and Network only"
      elif [ "$own_part" -eq 1 ] && [ "$module" -ge 2 ]; then
        report "$file" "$n" "$line" "the drawing platform uses no widgets"
      elif [ "$own_part" -lt 0 ] && [ "$own" -ge 1 ] && [ "$own" -le 2 ] && [ "$module" -ge 1 ]; then
        report "$file" "$n" "$line" "store and link use no Qt Gui or Widgets"
      elif [ "$own_part" -lt 0 ] && [ "$own" -eq 3 ] && [ "$module" -ge 2 ]; then
        report "$file" "$n" "$line" "charts use no widgets"
      fi
      continue
    fi
    [[ $target == */* ]] || continue
    folder=${target%%/*}
    header=${target#*/}
    if [ "$is_test" = 1 ]; then
      case $folder in
        support|tools) continue ;;
      esac
      if [ -z "${rank[$folder]+x}" ] && [ -e "tests/$target" ]; then
        local r=${test_rank[$folder]:-99}
        [ "$r" -le "$own" ] || report "$file" "$n" "$line" "a helper of a test folder above"
        continue
      fi
    fi
    [ -n "${rank[$folder]+x}" ] || continue
    if [ "${rank[$folder]}" -gt "$own" ]; then
      report "$file" "$n" "$line" "a folder above"
      continue
    fi
    if [ "$folder" = platform ]; then
      local p=${part[$header]:-}
      [ -n "$p" ] || continue
      if [ "$own_part" -ge 0 ] && [ "$p" -gt "$own_part" ]; then
        report "$file" "$n" "$line" "a platform library above"
      elif [ "$own_part" -lt 0 ] && [ "$own" -le 2 ] && [ "$p" -ge 1 ]; then
        report "$file" "$n" "$line" "store and link use platform core only"
      elif [ "$own_part" -lt 0 ] && [ "$own" -eq 3 ] && [ "$p" -ge 2 ]; then
        report "$file" "$n" "$line" "charts use no widgets"
      fi
    fi
  done < "$file"
}

for folder in "${!rank[@]}"; do
  while IFS= read -r file; do
    own_part=-1
    if [ "$folder" = platform ]; then
      own_part=${part[${file#platform/}]:-2}
    fi
    check_file "$file" "${rank[$folder]}" "$own_part" 0 ""
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

for dir in tests/*/; do
  tfolder=$(basename "$dir")
  if [ -n "${rank[$tfolder]+x}" ]; then r=${rank[$tfolder]}
  elif [ -n "${test_rank[$tfolder]+x}" ]; then r=${test_rank[$tfolder]}
  else continue; fi
  own_part=-1
  while IFS= read -r file; do
    if [ "$tfolder" = platform ]; then
      # A platform test stands where the library it tests stands.
      own_part=2
    fi
    check_file "$file" "$r" "$own_part" 1 "$tfolder"
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

if [ "$status" -ne 0 ]; then
  echo "check-layers: includes that cross the layers (above)" >&2
fi
exit $status
