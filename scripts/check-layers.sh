#!/usr/bin/env bash
# The folders' floors, lowest first; an include may go down or across a floor, never up, and the
# folders never include each other in a loop. Prints each include that breaks this; exits 1 then.
# With --draw it also prints the drawing: each folder, its floor, and the folders it includes.
#   platform           the system's services (and the Windows interfaces' stand-ins)
#   Addons             small utility routines
#   net                the HTTP transfer
#   core/*             the program's logic, one folder a concern
#   ui/window          what the windows decide, with no toolkit
#   ui/qt, ui/win32    the toolkits' windows
#   app, tools         the programs' start-up
set -euo pipefail
cd "$(dirname "$0")/.."

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# Each include as "file include"; awk names the folders and their floors, prints the pairs of
# folders with their floors to $edges and each upward include to standard error.
status=0
git grep -nE '^#include "[A-Za-z]+/' -- 'platform/*' 'Addons/*' 'net/*' 'core/*' 'ui/*' 'app/*' 'tools/*' |
  sed -E 's/^([^:]+):[0-9]+:#include "([^"]+)".*/\1 \2/' |
  awk -v edges="$edges" '
    function folder(path,   parts, n) {
      n = split(path, parts, "/")
      if (n > 2 && (parts[1] == "core" || parts[1] == "ui" || parts[1] == "app" || parts[1] == "tools"))
        return parts[1] "/" parts[2]
      return parts[1]
    }
    function floor(f) {
      if (f == "platform") return 0
      if (f == "Addons") return 1
      if (f == "net") return 2
      if (f ~ /^core\//) return 3
      if (f == "ui/window") return 4
      if (f ~ /^ui\//) return 5
      if (f == "app" || f ~ /^app\// || f ~ /^tools\//) return 6
      return 9
    }
    {
      from = folder($1); to = folder($2)
      if (from == to) next
      if (floor(to) > floor(from)) {
        printf "%s includes %s: a lower floor (%s) reaches up to %s\n", $1, $2, from, to > "/dev/stderr"
        bad = 1
      }
      print from, to, floor(from), floor(to) > edges
    }
    END { exit bad }' || status=1
if [[ ${1:-} == --draw ]]; then
  sort -u "$edges" | awk '
    { to[$1] = to[$1] " " $2 " (" $4 ")"; floor[$1] = $3 }
    END { for (f in floor) printf "%d %-22s ->%s\n", floor[f], f, to[f] }' | sort -n
fi
# tsort names a loop among the pairs it is given.
if ! loops=$(cut -d' ' -f1,2 "$edges" | sort -u | tsort 2>&1 >/dev/null) || [[ -n $loops ]]; then
  echo "folders include each other in a loop:" >&2
  echo "$loops" >&2
  status=1
fi
exit $status
