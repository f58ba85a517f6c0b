#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The ABI of libquillmarsh-midi against the baseline recorded in the repository.
#   scripts/abi.sh check  LIBRARY INCLUDE_DIR [BASELINE]
#   scripts/abi.sh record LIBRARY INCLUDE_DIR [BASELINE]
# LIBRARY is the built libquillmarsh-midi.so.N; INCLUDE_DIR the installed
# include/quillmarsh/midi (only what those headers declare counts). The
# baseline is midi/abi/<soname>.abi.
#
# check fails when the library breaks the baseline's ABI (a symbol removed, a
# public type changed in size or layout, a signature changed) and its SONAME is
# still the baseline's; added functions pass. A raised SONAME passes with a reminder
# to record the new baseline. Without debug information (a Release build) only
# the exported symbols are compared.
set -euo pipefail
mode=$1 lib=$2 headers=$3
repo=$(cd "$(dirname "$0")/.." && pwd)
soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
baseline=${4:-$repo/midi/abi/$soname.abi}

# Stable across machines and build folders: no paths, lines or parameter names,
# only what the public headers declare and the library exports.
abidw_opts=(--headers-dir "$headers" --drop-private-types --drop-undefined-syms --exported-interfaces-only
            --no-show-locs --no-comp-dir-path --no-corpus-path --no-elf-needed --no-parameter-names
            --type-id-style hash)

if [ "$mode" = record ]; then
  mkdir -p "$(dirname "$baseline")"
  abidw "${abidw_opts[@]}" --out-file "$baseline" "$lib"
  echo "recorded the ABI of $soname in $baseline"
  exit 0
fi

if [ ! -f "$baseline" ]; then
  echo "the SONAME is now $soname and there is no baseline for it: record one with"
  echo "  scripts/abi.sh record $lib $headers"
  exit 0
fi

# The symbols first: every one the baseline exports must still be there.
symbols_of_baseline() { sed -n "s/.*<elf-symbol name='\([^']*\)'.*/\1/p" "$baseline" | sort -u; }
missing=$(comm -23 <(symbols_of_baseline) <(nm -D --defined-only "$lib" | awk '{print $3}' | sed 's/@.*//' | sort -u))
if [ -n "$missing" ]; then
  echo "ABI break: $soname no longer exports:"
  echo "$missing" | c++filt | sed 's/^/  /'
  echo "(raise the SONAME, or restore them)"
  exit 1
fi

if ! readelf -S "$lib" | grep '\.debug_info' >/dev/null; then  # not -q: an early exit fails the pipe
  echo "$soname: every symbol of the baseline is exported (no debug information: types not compared)"
  exit 0
fi

# Both sides go through abidw with the same options, so that the headers'
# filter treats them alike (the library's debug information names the headers
# where it was built, not where they are installed).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
abidw "${abidw_opts[@]}" --out-file "$work/built.abi" "$lib"
set +e
abidiff --no-added-syms --no-show-locs "$baseline" "$work/built.abi" > "$work/report" 2>&1
rc=$?
set -e
report=$(cat "$work/report")
# abidiff's status is a bit field: 1 error, 2 usage, 4 a change of a public
# type or function (a size, a layout, a signature), 8 a removed symbol. Added
# functions and variables are compatible and not reported (--no-added-syms).
if (( rc & 3 )); then
  echo "abidiff failed ($rc):"; echo "$report"; exit 1
fi
if (( rc & 12 )); then
  echo "ABI break in $soname against $baseline:"
  echo "$report"
  echo "(raise the SONAME, or undo the change)"
  exit 1
fi
echo "$soname: the ABI keeps the baseline's"
