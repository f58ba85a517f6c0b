// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/qmidi/PlayOptions.h"

namespace {

// Gives argument lists to ParseQmidiPlay and ParseQmidiRender and checks the options that come
// back. A good list gives a result with its fields filled in; a bad one gives an empty result and
// a message in err. FromMs, At and Loop are optional themselves, so an option that was not given
// differs from one given as zero.
TEST(QmidiPlayOptions, ParsesEveryOption) {
    std::string err;
    const auto o = ParseQmidiPlay({"song.mid", "--device", "2", "--speed", "1.5", "--at", "3:1", "--loop",
                                   "4:0-2:0", "--repeat", "3", "--metronome", "--karaoke"},
                                  err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->File, "song.mid");
    EXPECT_EQ(o->Device, 2);
    EXPECT_DOUBLE_EQ(o->Speed, 1.5);
    EXPECT_FALSE(o->FromMs);
    ASSERT_TRUE(o->At);
    EXPECT_EQ(*o->At, std::make_pair(3, 1));
    ASSERT_TRUE(o->Loop);
    // The two halves stay in the order written, and a second half smaller than the first is
    // accepted.
    EXPECT_EQ(o->Loop->first, std::make_pair(4, 0));
    EXPECT_EQ(o->Loop->second, std::make_pair(2, 0));
    EXPECT_EQ(o->Repeat, 3);
    EXPECT_TRUE(o->Metronome);
    EXPECT_TRUE(o->Karaoke);

    const auto a = ParseQmidiPlay({"x.mid", "--loop", "auto"}, err);
    ASSERT_TRUE(a) << err;
    EXPECT_TRUE(a->LoopAuto);
    // "auto" sets only the flag, so code that uses the options has to look at LoopAuto as well as
    // Loop.
    EXPECT_FALSE(a->Loop);

    const auto d = ParseQmidiPlay({"--from", "1500", "x.mid"}, err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->Device, -1) << "the synthesizer by default";
    // With value_or a missing FromMs fails the comparison instead of reading an empty optional.
    EXPECT_EQ(d->FromMs.value_or(-1), 1500);
    EXPECT_EQ(d->Repeat, 0) << "a loop plays for ever unless told";

    const auto r = ParseQmidiRender({"x.mid", "x.wav", "--loop", "1:0-0:0", "--tail", "500"}, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->Out, "x.wav");
    EXPECT_EQ(r->TailMs, 500);
    EXPECT_EQ(r->Repeat, 1) << "a rendering loops once unless told";
    const auto ra = ParseQmidiRender({"x.mid", "x.wav", "--loop", "auto"}, err);
    ASSERT_TRUE(ra) << err;
    EXPECT_TRUE(ra->LoopAuto);
    EXPECT_EQ(ra->Repeat, 1) << "the song's own loop, once";

    for (const char* speed : {"0.01", "100"}) {  // the bounds themselves are allowed
        const auto s = ParseQmidiPlay({"x.mid", "--speed", speed}, err);
        ASSERT_TRUE(s) << speed << ": " << err;
    }
}

TEST(QmidiPlayOptions, RefusesBadArguments) {
    // Some rows are wrong only in combination: --from excludes --at, --repeat needs --loop, and
    // --tail belongs to rendering. The speeds 0.0099 and 100.5 lie just outside the allowed
    // bounds, and nan compares false with both bounds, so a plain "too low or too high" test would
    // let it pass.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--metronome"},
        {"a.mid", "b.mid"},
        {"a.mid", "--device"},
        {"a.mid", "--device", "-1"},
        {"a.mid", "--device", "x"},
        {"a.mid", "--speed", "0"},
        {"a.mid", "--speed", "0.0099"},
        {"a.mid", "--speed", "1e-308"},
        {"a.mid", "--speed", "100.5"},
        {"a.mid", "--speed", "nan"},
        {"a.mid", "--speed", "fast"},
        {"a.mid", "--from", "-5"},
        {"a.mid", "--at", "3"},
        {"a.mid", "--at", "3:x"},
        {"a.mid", "--loop", "4:0"},
        {"a.mid", "--loop", "4:0-2"},
        {"a.mid", "--from", "10", "--at", "1:0"},
        {"a.mid", "--tempo", "2"},
        {"a.mid", "--repeat", "2"},
        {"a.mid", "--loop", "4:0-2:0", "--repeat", "0"},
        {"a.mid", "--tail", "10"},
    };
    for (const auto& args : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the check below.
        std::string err;
        EXPECT_FALSE(ParseQmidiPlay(args, err)) << testing::PrintToString(args);
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
