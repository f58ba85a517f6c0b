#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The story walk: every state the player can reach in the built-in story (place, story
number, flags, items held), every action and item use from it, and what must hold:

    python3 tools/story/test_walk.py
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storymodel as model  # noqa: E402

STORY = model.Story()


class StoryWalk(unittest.TestCase):
    def test_no_run_ends_in_a_fault(self):
        # A run that reaches an "end" line, reads past the script or names a missing
        # script would leave the player in front of a stray word or an error box.
        self.assertEqual(STORY.faults, [])

    def test_the_ending_is_reachable_from_every_state(self):
        reaching = STORY.reaching_end()
        stuck = [model.describe(s) for s in STORY.states() if s not in reaching]
        self.assertEqual(stuck, [], f"{len(stuck)} state(s) from which the game cannot end")

    def test_every_state_has_a_way_on(self):
        # No dead end: from every state some action changes the state (or ends the game).
        dead = [model.describe(s) for s, edges in STORY.edges.items()
                if not any(e.target != s for e in edges)]
        self.assertEqual(dead, [])

    def test_every_answer_page_can_be_shown(self):
        never = []
        for place in range(1, 7):
            for name in model.place_scripts(place):
                for com, line, _ in model.pages_of(STORY.scripts[name]):
                    if (name, line) not in STORY.shown_pages:
                        never.append(f"{name} line {line} (/com{com}): {STORY.scripts[name][line - 1]}")
        self.assertEqual(never, [], "pages that no reachable state shows")

    def test_every_place_and_story_number_is_reached(self):
        places = {s[0] for s in STORY.states()}
        stories = {s[1] for s in STORY.states()}
        self.assertEqual(places, {1, 2, 3, 4, 5, 6})
        self.assertEqual(stories, {1, 2, 3, 4, 5, 6, 7, 8})

    def test_every_given_item_is_held_somewhere(self):
        held = {i for s in STORY.states() for i in s[3]}
        self.assertEqual(held, set(range(1, 10)))


class Model(unittest.TestCase):
    """The model itself, on small scripts where the answer is known."""

    def run_lines(self, lines, state=(1, 1, (0,) * 51, ()), com=3, item=0):
        mesno, _ = model.choose_start(lines, com, state[1], state[2], item)
        run = model.Run(model.Scripts(), state)
        return mesno, run.go("t", lines, mesno, True, item)

    def test_the_last_true_page_of_the_chosen_section_wins(self):
        lines = ["/com1", "balloon1a", "end", "/com3", "balloon1b", "end",
                 "page_flag5>2", "balloon1c", "end", "page_flag5=3", "balloon1d", "end", "/com4", "atke", "end"]
        flags = [0] * 51
        flags[5] = 3
        mesno, results = self.run_lines(lines, (1, 1, tuple(flags), ()))
        self.assertEqual(mesno, 10)
        self.assertEqual(results[0][0].text, ["d"])
        flags[5] = 2
        self.assertEqual(self.run_lines(lines, (1, 1, tuple(flags), ()))[0], 4)

    def test_a_caption_run_ends_after_its_first_text_and_a_conversation_at_endmes(self):
        lines = ["/com3", "messagemodeflag2=1.x", "if_flag2=1/5", "skipped", "yendmes", "end"]
        _, [(run, outcome)] = self.run_lines(lines)
        self.assertEqual((run.text, outcome, run.flags[2]), (["x", "y"], "action", 1))

    def test_each_choice_is_a_branch_and_a_loop_back_adds_nothing(self):
        lines = ["/com3", "messagemodeq", "slcta/5.b", "if_story>0/2", "flag3=1.cendmes", "end"]
        _, results = self.run_lines(lines)
        self.assertEqual([(r.flags[3], o) for r, o in results], [(1, "action")])

    def test_reaching_an_end_line_is_a_fault(self):
        lines = ["/com3", "messagemodeq", "end"]
        _, [(_, outcome)] = self.run_lines(lines)
        self.assertIsInstance(outcome, model.Fault)


if __name__ == "__main__":
    unittest.main()
