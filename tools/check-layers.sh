#!/usr/bin/env bash
# Fails when a library includes a header of a library above it, so that the core stays free of Qt
# and GL and its folders keep one order without cycles. What each folder may include:
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [src/core/model]=""
  [src/core/mapfile]="model"
  [src/core/autopilot]="model"
  [src/core/search]="model"
  [src/core/picture]="model mapfile autopilot settings"
  [src/core/settings]="model mapfile autopilot"
  [src/core/view]="model mapfile autopilot settings"
  [src/core/merge]="model"
  [src/core/edit]="model mapfile autopilot settings view merge"
  [src/display]="display model mapfile autopilot settings view picture"
  [src/picturetool]="display model mapfile autopilot settings view picture"
  [src/cli]="cli model mapfile autopilot search settings view merge edit picture"
)

status=0
if grep -rnE '#include[[:space:]]*<(Q|GL/|qopengl)' src/core src/cli; then
  echo "src/core and src/cli must not include Qt or GL headers" >&2
  status=1
fi
for dir in "${!allowed[@]}"; do
  [ -d "$dir" ] || continue
  own=${dir##*/}
  while IFS= read -r line; do
    folder=$(sed -E 's/.*#include[[:space:]]*"(core\/)?([a-z]+)\/.*/\2/' <<<"$line")
    case " $own ${allowed[$dir]} " in
      *" $folder "*) ;;
      *) echo "$line: $dir may not include from $folder/" >&2; status=1 ;;
    esac
  done < <(grep -rnE '#include[[:space:]]*"[a-z]+/' "$dir" || true)
done
exit $status
