#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command-line manners of both programs: --help and --version on stdout with status 0;
# an unknown option named in one line on stderr, then the usage, status 2.
#   command_line.sh QUILLMARSH QMIDI VERSION
set -uo pipefail
quillmarsh=$1
qmidi=$2
version=$3
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0

# program, arguments, status, first line of stdout (regex), first line of stderr (regex)
check() {
  local program=$1 args=$2 status=$3 want_out=$4 want_err=$5
  local name; name=$(basename "$program")
  # Without a display: none of these may need the game's window.
  # shellcheck disable=SC2086
  DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= "$program" $args >"$out" 2>"$err" </dev/null
  local got=$?
  local first_out first_err
  first_out=$(head -n 1 "$out")
  first_err=$(head -n 1 "$err")
  if [ "$got" != "$status" ] || ! [[ $first_out =~ $want_out ]] || ! [[ $first_err =~ $want_err ]]; then
    echo "FAIL: $name $args: status $got (want $status)"
    echo "  stdout: $first_out"
    echo "  stderr: $first_err"
    failed=1
  else
    echo "ok: $name $args"
  fi
  # An unknown option: the usage follows the one line that names it.
  if [ "$status" = 2 ] && ! sed -n 2p "$err" | grep -q '^usage: '; then
    echo "FAIL: $name $args: no usage after the error line"
    failed=1
  fi
}

for p in "$quillmarsh" "$qmidi"; do
  n=$(basename "$p")
  check "$p" --help 0 "^usage: $n" '^$'
  check "$p" --version 0 "^$n $version\$" '^$'
  check "$p" --no-such-option 2 '^$' "^$n: unknown option '--no-such-option'\$"
done
# Options are read in order; the first one that ends the program decides.
check "$quillmarsh" "--version --no-such-option" 0 "^quillmarsh $version\$" '^$'
check "$qmidi" "list -x" 2 '^$' "^qmidi: unknown option '-x'\$"
exit $failed
