// SPDX-License-Identifier: MIT
// qmidi render: a short song built from bytes, rendered offline through the
// synthesizer, read back from the WAV file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlayerFixture.h"
#include "midi/backend/FluidSynthBackend.h"
#include "tools/qmidi/Commands.h"

namespace {

constexpr int Rate = 44100;
constexpr int Block = 64;  // the synthesizer's rendering block

struct TWav {
    int Channels = 0, Rate = 0, Bits = 0;
    std::vector<int16_t> Samples;  // interleaved
    int64_t Frames() const { return Channels ? static_cast<int64_t>(Samples.size()) / Channels : 0; }
};

// Reads the canonical 44-byte-header files qmidi writes.
TWav ReadWav(const std::string& Path) {
    std::ifstream f(Path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    TWav w;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    auto u16 = [&](size_t i) { return b[i] | (b[i + 1] << 8); };
    auto u32 = [&](size_t i) { return static_cast<uint32_t>(u16(i) | (u16(i + 2) << 16)); };
    w.Channels = u16(22);
    w.Rate = static_cast<int>(u32(24));
    w.Bits = u16(34);
    const uint32_t n = u32(40);
    EXPECT_EQ(n + 44, b.size()) << "the header's data size is the file's";
    for (size_t i = 44; i + 1 < b.size(); i += 2) w.Samples.push_back(static_cast<int16_t>(u16(i)));
    return w;
}

// The first frame whose sound rises above the dither of a silent rendering (one step).
int64_t FirstOnset(const TWav& W, int Threshold = 8) {
    for (size_t i = 0; i < W.Samples.size(); ++i)
        if (std::abs(W.Samples[i]) > Threshold) return static_cast<int64_t>(i) / W.Channels;
    return -1;
}

int Peak(const TWav& W) {
    int p = 0;
    for (int16_t s : W.Samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

class QmidiRenderCommand : public testing::Test {
protected:
    // Division 480 at 120 bpm: a quarter note is 500 ms. One note of a square
    // lead (it sounds from its first frame) on the second beat, cut on the
    // third; the song ends on the first beat of measure 2 (4/4), with silence
    // after the note.
    std::string Song() {
        TSmfTrackBytes t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2).Ev(0, {0xC0, 80}).Ev(480, {0x90, 60, 127}).Ev(480, {0x80, 60, 0}).End(960 + 1920);
        return WriteTempFile(SmfBytes(480, {t}, 0), "render_song.mid");
    }
    std::string Out() { return testing::TempDir() + std::to_string(::getpid()) + "_render.wav"; }
    void TearDown() override { std::remove(Out().c_str()); }
};

TEST_F(QmidiRenderCommand, RendersTheSongToItsLengthWithTheNoteOnItsSample) {
    const std::string song = Song();
    struct Case { std::vector<std::string> Options; double LengthMs; double OnsetMs; };
    const Case cases[] = {
        {{}, 4000, 500},
        {{"--speed", "2"}, 2000, 250},
        {{"--speed", "0.5"}, 8000, 1000},
        {{"--loop", "1:0-0:0"}, 6000, 500},  // measure 1 back to the start, once
        {{"--loop", "1:0-0:1", "--repeat", "3"}, 8500, 500},
        // A seek plays on from the position itself: the note standing on it sounds at once ...
        {{"--from", "500"}, 3500, 0},
        // ... and measure 1 (2000 ms), after the note, is silent to the end.
        {{"--at", "1:0"}, 2000, -1},
        {{"--tail", "250"}, 4250, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Options));
        std::vector<std::string> args = {song, Out()};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(QmidiRender(args), 0);
        const TWav w = ReadWav(Out());
        EXPECT_EQ(w.Channels, 2);
        EXPECT_EQ(w.Rate, Rate);
        EXPECT_EQ(w.Bits, 16);
        EXPECT_NEAR(w.Frames(), c.LengthMs * Rate / 1000, 1);
        if (c.OnsetMs < 0) {
            EXPECT_LT(Peak(w), 8) << "silent";
            continue;
        }
        EXPECT_GT(Peak(w), 1000) << "the note sounds";
        EXPECT_NEAR(FirstOnset(w), c.OnsetMs * Rate / 1000, Block);
    }
    std::remove(song.c_str());
}

// A song that marks its loop with controller 111 on the note's own tick: the
// loop runs from that downbeat to the song's end, and each time round the
// note sounds again exactly at the jump.
TEST_F(QmidiRenderCommand, LoopAutoPlaysTheLoopTheSongMarks) {
    TSmfTrackBytes t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2).Ev(0, {0xC0, 80}).Ev(480, {0xB0, 111, 0}).Ev(0, {0x90, 60, 127})
        .Ev(480, {0x80, 60, 0}).End(960 + 1920);
    const std::string marked = WriteTempFile(SmfBytes(480, {t}, 0), "render_marked.mid");
    const std::string plain = Song();
    struct Case { std::string File; std::vector<std::string> Options; double LengthMs; std::vector<double> OnsetsMs; };
    const Case cases[] = {
        // 500 ms of intro, then the 3500 ms body (tick 480 to the end at 3840) once more.
        {marked, {"--loop", "auto"}, 7500, {500, 4000}},
        {marked, {"--loop", "auto", "--repeat", "2"}, 11000, {500, 4000, 7500}},
        {plain, {"--loop", "auto"}, 4000, {500}},  // no marks: played once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Options) + " " + c.File);
        std::vector<std::string> args = {c.File, Out()};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(QmidiRender(args), 0);
        const TWav w = ReadWav(Out());
        EXPECT_NEAR(w.Frames(), c.LengthMs * Rate / 1000, 1);
        // Each onset follows the previous note's 500 ms and its release: look
        // for it from the middle of the silence before it.
        for (double onset : c.OnsetsMs) {
            TWav after = w;
            const int64_t from = static_cast<int64_t>((onset - 1000 > 0 ? onset - 1000 : 0) * Rate / 1000);
            after.Samples.erase(after.Samples.begin(), after.Samples.begin() + from * w.Channels);
            const int64_t first = FirstOnset(after);
            ASSERT_GE(first, 0) << "a note near " << onset << " ms";
            EXPECT_NEAR(first + from, onset * Rate / 1000, Block) << onset << " ms";
        }
    }
    std::remove(marked.c_str());
    std::remove(plain.c_str());
}

// Above the release of a note half a second old: a square lead's tail stays under 100 at
// the synthesizer's own gain of 0.2, and the output gain scales it.
const int kTailThreshold = static_cast<int>(100 * TFluidSynthOptions{}.Gain / 0.2);

// The first onset at or after FromMs, in milliseconds; -1 when none.
double OnsetAfterMs(const TWav& W, double FromMs, int Threshold = kTailThreshold) {
    TWav after = W;
    const int64_t from = static_cast<int64_t>(FromMs * Rate / 1000);
    after.Samples.erase(after.Samples.begin(), after.Samples.begin() + std::min<int64_t>(from * W.Channels, W.Samples.size()));
    const int64_t first = FirstOnset(after, Threshold);
    return first < 0 ? -1 : (first + from) * 1000.0 / Rate;
}

// 4/4 at 120 bpm, division 480: a seek by measure starts on the downbeat
// itself, and the loop a song marks runs from tick to tick, not beat to beat.
TEST_F(QmidiRenderCommand, SeekAndLoopLandOnTheirTicks) {
    TSmfTrackBytes downbeat;  // one note exactly on measure 2 beat 0 (tick 3840, 4.0 s); the song ends at 10 s
    downbeat.Tempo(0, 500000).TimeSig(0, 4, 2).Ev(0, {0xC0, 80}).Ev(3840, {0x90, 60, 127}).Ev(480, {0x80, 60, 0}).End(9600 - 4320);
    const std::string seek = WriteTempFile(SmfBytes(480, {downbeat}, 0), "render_downbeat.mid");
    TSmfTrackBytes marked;  // loopStart at tick 100 (104.17 ms) with a note on it, loopEnd at the song's end, tick 1000
    marked.Tempo(0, 500000).TimeSig(0, 4, 2).Ev(0, {0xC0, 80}).Text(100, 6, "loopStart").Ev(0, {0x90, 60, 127})
        .Ev(100, {0x80, 60, 0}).Text(800, 6, "loopEnd").End();
    const std::string loop = WriteTempFile(SmfBytes(480, {marked}, 0), "render_loopmarks.mid");
    struct Case { std::string File; std::vector<std::string> Options; double LengthMs; std::vector<double> OnsetsMs; };
    const double pass = 937.5, start = 100 * 500.0 / 480;
    const Case cases[] = {
        {seek, {"--at", "2:0"}, 6000, {0}},
        {seek, {"--from", "4000"}, 6000, {0}},
        {loop, {"--loop", "auto", "--repeat", "2"}, start + 3 * pass, {start, start + pass, start + 2 * pass}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Options));
        std::vector<std::string> args = {c.File, Out()};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(QmidiRender(args), 0);
        const TWav w = ReadWav(Out());
        // Events keep whole milliseconds: a pass of 937.5 ms is 937 or 938.
        EXPECT_NEAR(w.Frames(), c.LengthMs * Rate / 1000, 2 * Rate / 1000);
        double from = 0;
        for (double onset : c.OnsetsMs) {
            const double at = OnsetAfterMs(w, from);
            EXPECT_NEAR(at, onset, 30) << "a note near " << onset << " ms";
            EXPECT_NEAR(at, onset, 2 + Block * 1000.0 / Rate) << "to the millisecond and the synthesizer's block";
            from = onset + pass / 2;  // past this note's sound, before the next
        }
    }
    std::remove(seek.c_str());
    std::remove(loop.c_str());
}

TEST_F(QmidiRenderCommand, ABadFileOrOptionIsRefusedAndLeavesNoFile) {
    const std::string junk = WriteTempFile({'M', 'T', 'h', 'd', 0, 0}, "render_junk.mid");
    const std::string song = Song();
    const std::vector<std::vector<std::string>> cases = {
        {junk, Out()},
        {song + ".missing", Out()},
        {song, Out(), "--device", "0"},
        {song, Out(), "--repeat", "2"},
        {song},
        {song, "/no/such/folder/out.wav"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_NE(QmidiRender(args), 0);
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
    std::remove(junk.c_str());
    std::remove(song.c_str());
}

// The output is replaced only by a finished rendering: an output that is the input
// (also through a link) is refused before anything is touched, and a failed render
// leaves an existing output as it was, with no temporary file beside it.
TEST_F(QmidiRenderCommand, TheOutputKeepsWhatItHeldUnlessTheRenderFinishes) {
    const std::string song = Song();
    const std::string songBytes = [&] {
        std::ifstream in(song, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    const std::string link = song + ".link.mid";
    std::remove(link.c_str());
    ASSERT_EQ(::symlink(song.c_str(), link.c_str()), 0);
    const std::string junk = WriteTempFile({'M', 'T', 'h', 'd', 0, 0}, "render_junk2.mid");
    const std::string out = Out();
    auto contents = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(out).parent_path()))
            if (e.path().filename().string().rfind(std::filesystem::path(out).filename().string(), 0) == 0)
                n.push_back(e.path().filename());
        return n;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"OutputIsTheInput", {song, song}},
        {"OutputIsALinkToTheInput", {song, link}},
        {"InputIsMissing", {song + ".missing", out}},
        {"InputIsNoSong", {junk, out}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(out, std::ios::binary) << "an older rendering"; }
        const auto before = names();
        EXPECT_NE(QmidiRender(c.args), 0);
        EXPECT_EQ(contents(song), songBytes);
        EXPECT_EQ(contents(out), "an older rendering");
        EXPECT_EQ(names(), before) << "a temporary file was left";
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
    std::remove(link.c_str());
    std::remove(junk.c_str());
    std::remove(song.c_str());
}

}  // namespace
