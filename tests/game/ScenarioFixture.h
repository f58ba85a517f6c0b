// SPDX-License-Identifier: MIT
#pragma once
// Helpers of the scenario tests: a game started on a demo script written for the test,
// or a game in action mode standing in front of the station attendant of place 1
// (ppl3, script ppl1_3), whose script the test writes.
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"

namespace qmtest {

class ScenarioFixture : public GameFixture {
protected:
    // demo1 holds `lines`; the game starts and types the first line.
    TForm1& startScript(const std::vector<std::string>& lines) {
        writeScript("demo1", lines);
        return start();
    }

    // Action mode in place 1, player at 167 facing right: ppl3 is in reach (Part of the
    // place table with flag 2 at 0). `commands` run first (flags, story).
    TForm1& startInFrontOfAttendant(const std::string& commands = "") {
        writeScript("demo1", {commands + "place1.actorx167.actor_ractor_graphic=actor1.winx18.winy390.endcl"});
        TForm1& f = start();
        EXPECT_EQ(u8(f.bamen), "koudou");
        EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
        return f;
    }

    // Gives action `c` (1..4) by clicking its command button.
    void act(int c) { clickOn(label("Com" + std::to_string(c))); }

    // Advances the script as the player does.
    void next() { click(330, 200); }

    static std::vector<std::string> objectScript(const std::vector<std::string>& body) {
        std::vector<std::string> lines{"//test object", ""};
        lines.insert(lines.end(), body.begin(), body.end());
        return lines;
    }
};

}  // namespace qmtest
