#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library's "dev" component into a temporary prefix and compiles
# each installed header alone, with nothing but that prefix on the include
# path: every public header must include what it needs, in the installed layout.
#   headers_alone.sh BUILD_DIR [CXX]
set -euo pipefail
build=$1 cxx=${2:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component dev >/dev/null
cd "$work/prefix/include"
headers=$(find quillmarsh -name '*.h' | sort)
[ -n "$headers" ] || { echo "no header installed"; exit 1; }
failed=0
for h in $headers; do
  if ! printf '#include <%s>\n' "$h" | "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I. -x c++ - 2>"$work/err"; then
    echo "FAIL $h does not compile alone:"; cat "$work/err"; failed=1
  fi
done
# Nothing of the source tree's layout may leak into the installed headers.
if grep -rn '#include "midi/' quillmarsh; then echo "FAIL an installed header includes by the source tree's path"; failed=1; fi
[ $failed -eq 0 ] && echo "$(echo "$headers" | wc -l) installed headers compile alone"
exit $failed
