// SPDX-License-Identifier: MIT
#pragma once
// Helpers of the stage, player character and frame tick tests: a game put into action
// mode by a one-line demo script, object scripts that answer with their own name, and
// walking frames told apart by colour.
#include <string>
#include <vector>

#include "tests/game/ScenarioFixture.h"

namespace qmtest {

class StageFixture : public ScenarioFixture {
protected:
    // Action mode in `place` with the player at `x` facing `dir` ("r", "l" or "" for no
    // facing); `commands` (flags, ...) run first.
    TForm1& startAction(int place, int x, const std::string& dir = "r", const std::string& commands = "") {
        const std::string facing = dir.empty() ? "" : "actor_" + dir;
        writeScript("demo1", {commands + "place" + std::to_string(place) + ".actorx" + std::to_string(x) + "." +
                              facing + "actor_graphic=actor1.winx18.winy390.endcl"});
        TForm1& f = start();
        EXPECT_EQ(u8(f.bamen), "koudou");
        EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
        return f;
    }

    // An object script whose every action answers with a caption naming the script.
    void writeAnsweringScript(const std::string& name, const std::string& prefix = "") {
        std::vector<std::string> body;
        for (int c = 1; c <= 4; ++c) {
            body.push_back("/com" + std::to_string(c));
            body.push_back(prefix + name);
            body.push_back("end");
        }
        writeScript(name, objectScript(body));
    }

    std::string caption(int row) { return u8(label("act_caption" + std::to_string(row)).caption()); }
    static std::string framed(const std::string& text) { return "\u3000" + text + "\u3000"; }

    // The walking frames of "actor1", each filled with its own colour (0xRRGGBB).
    struct Frame {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Frame kFrames[] = {
        {"actor1_r", 0x102030}, {"actor1_r1", 0x204060}, {"actor1_r2", 0x306090}, {"actor1_r3", 0x4080C0},
        {"actor1_l", 0x503010}, {"actor1_l1", 0x604020}, {"actor1_l2", 0x705030}, {"actor1_l3", 0x806040},
    };
    void writeActorFrames() {
        for (const Frame& fr : kFrames)
            writeBmp(fr.name, 38, 86, tk::rgb((fr.rgb >> 16) & 255, (fr.rgb >> 8) & 255, fr.rgb & 255));
    }
    // The name of the frame the player character shows, "" when it is none of them.
    std::string shownFrame() {
        const tk::Picture* p = form().actor->picture();
        if (!p) return "";
        for (const Frame& fr : kFrames)
            if (p->pixel(p->width() / 2, p->height() / 2) == fr.rgb) return fr.name;
        return "";
    }
};

}  // namespace qmtest
