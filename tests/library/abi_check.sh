#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The ABI check on the built library, with the public headers as installed.
#   abi_check.sh BUILD_DIR LIBRARY
set -euo pipefail
build=$1 lib=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component dev >/dev/null
exec "$(dirname "$0")/../../scripts/abi.sh" check "$lib" "$work/prefix/include/quillmarsh/midi"
