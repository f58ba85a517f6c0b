// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the window for looking at by eye: with QM_SHOTS set to a folder, shoot()
// writes the main form as NAME.ppm there; without it, nothing.
#include <cstdlib>
#include <fstream>
#include <string>

#include "toolkit/Application.h"

namespace qmtest {

inline void shoot(const std::string& name) {
    const char* dir = std::getenv("QM_SHOTS");
    if (!dir || !*dir) return;
    const tk::Canvas c = tk::Application::instance().render();
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << c.width() << " " << c.height() << "\n255\n";
    for (std::uint32_t p : c.pixels()) {
        const char rgb[3] = {static_cast<char>((p >> 16) & 255), static_cast<char>((p >> 8) & 255),
                             static_cast<char>(p & 255)};
        out.write(rgb, 3);
    }
}

}  // namespace qmtest
