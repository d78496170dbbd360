#!/usr/bin/env bash
# Checks the include rule of the source tree: a file under src/ includes only its own folder
# and the folders before it in the layer order
#
#   base → platform → settings, inputs → convert → tk → ui → app
#                                                 ↘ cli (beside app: up to convert, no tk/ui/app)
#
# settings and inputs do not include each other; app and cli do not include each other.
# Prints every offending file and line and exits 1 when there is one.
#
#   bash scripts/check-layers.sh [SOURCE_ROOT]      (default: the tree's own src/)
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
[ -d "$root" ] || { echo "check-layers: no folder $root" >&2; exit 2; }

# The folders each layer may include.
declare -A allowed=(
  [base]="base"
  [platform]="base platform"
  [settings]="base platform settings"
  [inputs]="base platform inputs"
  [convert]="base platform settings inputs convert"
  [tk]="base platform settings inputs convert tk"
  [ui]="base platform settings inputs convert tk ui"
  [app]="base platform settings inputs convert tk ui app"
  [cli]="base platform settings inputs convert cli"
)

bad=0
while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  layer=${rel%%/*}
  if [ -z "${allowed[$layer]+x}" ]; then
    echo "$rel: folder '$layer' is not in the layer order"
    bad=1
    continue
  fi
  # Quoted includes name a project folder first: "convert/naming.h".
  while IFS=: read -r line target; do
    folder=${target%%/*}
    [ "$folder" = "$target" ] && continue  # a header beside it, named without a folder
    [ -n "${allowed[$folder]+x}" ] || continue  # not one of ours
    case " ${allowed[$layer]} " in
      *" $folder "*) ;;
      *) echo "$rel:$line: $layer may not include $target"; bad=1 ;;
    esac
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)

[ "$bad" -eq 0 ] && echo "check-layers: every include follows the layer order"
exit "$bad"
