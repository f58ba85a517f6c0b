// SPDX-License-Identifier: MIT
#pragma once

namespace tk::pad {

// The buttons of a game controller as the form sees them. The directions come from the
// D-pad and from the left stick pushed past its dead zone; Skip is the right shoulder
// button or the right trigger pulled past half way; Auto the left shoulder button. Every controller plugged in sends the
// same buttons: two pads act as one.
enum Button : int {
    A = 1,  // the lower face button: advance, confirm
    B,      // the right face button: cancel, close
    X,      // the left face button
    Y,      // the upper face button
    Back,
    Start,
    Up,
    Down,
    Left,
    Right,
    Skip,
    Auto,  // the left shoulder button
};

}  // namespace tk::pad
