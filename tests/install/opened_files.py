#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""opened_files.py TRACE ROOT DEPENDS [WORKING_TRACE]

Checks the files a game opened at start-up, from an strace of its open calls (-f -e
trace=openat,open), against the Debian package extracted at ROOT:
  - a file of the game (any path with a quillmarsh folder in it) was opened from the
    package or the player's folder only, never from elsewhere, and every such open
    succeeded;
  - a font or soundfont file of another package belongs to a package named in
    DEPENDS (the package's Depends field);
  - given WORKING_TRACE, a run of the same game from a folder holding the repository's
    files/: every file it opened there (files/..., relative) is in the package too.
"""
import re
import subprocess
import sys

OPEN = re.compile(r'^\d+\s+open(?:at)?\((?:AT_FDCWD, )?"([^"]*)", [^)]*\)\s+=\s+(-?\d+)(?:\s+(\w+))?')
# Data the game takes from other packages: its fonts and the soundfont.
OTHER_PACKAGES_DATA = re.compile(r"^/usr/share/(fonts|sounds)/.*\.(ttf|ttc|otf|sf2|sf3)$")


def opens(trace):
    """(path, ok) for every open call, in order."""
    result = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = OPEN.match(line)
            if m:
                result.append((m.group(1), int(m.group(2)) >= 0))
    return result


def depends_names(depends):
    names = set()
    for alternatives in depends.split(","):
        for alt in alternatives.split("|"):
            names.add(alt.strip().split(" ")[0])
    return names


def owner(path):
    out = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    return out.stdout.split(":", 1)[0].split(",")[0].strip()


def main(argv):
    if len(argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    trace, root, depends = argv[1], argv[2].rstrip("/") + "/", argv[3]
    wanted = depends_names(depends)
    problems = []
    game_files = set()
    for path, ok in opens(trace):
        if "/quillmarsh/" in path:
            if path.startswith(root):
                if not ok:
                    problems.append(f"the package lacks {path[len(root) - 1:]}")
                else:
                    game_files.add(path)
            elif ok and "/.local/share/quillmarsh/" not in path:
                problems.append(f"a game file from outside the package: {path}")
        elif ok and OTHER_PACKAGES_DATA.match(path):
            package = owner(path)
            if package not in wanted:
                problems.append(f"{path} comes from {package or 'no package'}, which the package does not depend on")
    for path in sorted(game_files):
        print("from the package:", path[len(root) - 1:])
    if len(argv) == 5:
        shipped = {p[len(root) - 1:].split("/quillmarsh/", 1)[1] for p in game_files if "/share/quillmarsh/" in p}
        for path, ok in opens(argv[4]):
            if ok and path.startswith("files/") and path not in shipped:
                problems.append(f"run from the repository the game opens {path}, which the installed game did not "
                                f"take from the package")
    for p in problems:
        print("FAIL:", p)
    if not game_files:
        print("FAIL: the game opened none of its files from the package")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
