# SPDX-License-Identifier: MIT
"""Makes sure Pillow can be imported: a python3 earlier on PATH (pyenv and the like) may
lack it, so the script starts again under Debian's /usr/bin/python3, which has
python3-pil. Import this module before anything that imports PIL."""
import os
import sys

try:
    import PIL  # noqa: F401
except ImportError:
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    sys.exit(os.path.basename(sys.argv[0]) + ": Pillow (python3-pil) is needed")
