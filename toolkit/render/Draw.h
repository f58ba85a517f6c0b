// SPDX-License-Identifier: MIT
#pragma once
#include "toolkit/Canvas.h"
#include "toolkit/Picture.h"

namespace tk {

// Draws a picture with its top-left corner at (x, y), clipped to the w x h box there and
// to the canvas. A transparent bitmap leaves out every pixel of its key colour; a JPEG is
// always drawn opaque.
void drawPicture(Canvas& canvas, const Picture& picture, int x, int y, int w, int h, bool transparent);

}  // namespace tk
