#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Figures of the built-in story, for the editor:

    python3 tools/story/measure.py [--route]

- characters: all the text the scripts can show (story text and choice captions, without
  commands and markers), and the text of the shortest route from the first line to the end
  (fewest actions; among those, the least text);
- answer pages per place: the default page of each action and every page line, over the
  object scripts of the place;
- item pairs: every (item, object or person) a player can try with the item in hand, and
  how many answer in their own words (a page for that item), with another page of the
  script, or with the fallback line.
With --route the shortest route is printed action by action. QM_SCRIPT_DIR=<dir> measures
the scripts of another folder (for example an older draft checked out beside).
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storymodel as model  # noqa: E402


def main(argv):
    story = model.Story()
    names = sorted(n[:-4] for n in os.listdir(model.SCRIPT_DIR) if n.endswith(".txt"))
    total = sum(model.script_text(story.scripts[n]) for n in names)
    actions, chars, path = story.shortest_route()
    print(f"reachable states: {len(story.states())}")
    print(f"characters of text, all scripts: {total}")
    print(f"shortest route: {actions} actions, {chars} characters shown")
    print("answer pages per place:")
    for place in range(1, 7):
        pages = sum(len(model.pages_of(story.scripts[n])) for n in model.place_scripts(place))
        print(f"  place {place}: {pages}")
    kinds = list(story.pairs.values())
    print(f"item pairs a player can try: {len(kinds)}; own answer {kinds.count('own')}, "
          f"another page {kinds.count('other')}, fallback line {kinds.count('fallback')}")
    if "--route" in argv:
        for e in path:
            what = f"item {e.item} on " if e.item else f"action {e.com} on " if e.com else ""
            print(f"  {what}{e.script}: {' / '.join(e.text)[:70]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
