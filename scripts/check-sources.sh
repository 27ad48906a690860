#!/usr/bin/env bash
# Source rules no compiler enforces; exits non-zero naming each line that breaks one.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# refuse WORD WHY PATHSPEC...: names each line that uses WORD in the files given, a comment's
# mention aside (the word after // is no use).
refuse() {
  local word=$1 why=$2
  shift 2
  local hits
  hits=$(git grep -nwE "$word" -- "$@" | grep -vE "^[^:]+:[0-9]+:[^\"]*//.*$word" || true)
  if [[ -n $hits ]]; then
    echo "$word $why:" >&2
    echo "$hits" >&2
    status=1
  fi
}

# The static mingw runtime frees a thread's storage before it runs its thread_local destructors,
# so such an object crashes the Windows program when its thread ends. Code built for Windows
# (all but the posix/ folders) declares no thread_local at all: a buffer belongs to its worker
# or its call.
refuse thread_local 'in code built for Windows (own the object per worker or per call)' \
  '*.cpp' '*.h' '*.hpp' ':!*/posix/*'

# Windows' standard library lists the current folder when given a folder in the extended-length
# form, which a game folder deeper than MAX_PATH needs: the player's programs list folders through
# platform::FolderEntries. (The server's pack tool takes its folder as the admin names it.)
refuse directory_iterator "in the player's programs (list through platform::FolderEntries)" \
  '*.cpp' '*.h' ':!*/posix/*' ':!tests/*' ':!bench/*' ':!tools/packwell-pack/*'

# Each folder on its floor: includes go down, never up, and never round in a loop.
scripts/check-layers.sh || status=1

exit $status
