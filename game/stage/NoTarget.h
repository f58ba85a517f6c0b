// SPDX-License-Identifier: MIT
#pragma once
// The answers of the four actions when nothing stands in reach.
#include <string>

namespace stage {

// The caption for action `comno` (1 look, 2 talk, 3 reach, 4 hit) with no target: a line
// of the table "notarget" (text/notarget.txt, else the built-in data) when it has one,
// else the game's own line. Table lines are the action's number, a tab and the text; a
// malformed line is reported and skipped. The table is read once, and again only when its
// file changes, so a fault is reported once.
std::u16string notargetanswer(int comno);

}  // namespace stage
