// SPDX-License-Identifier: MIT
// The tunes beside the program: each marks the loop of its body the two ways players
// read it ("loopStart"/"loopEnd" markers, controller 111 at the loop start), on beats,
// with the loop ending where the file ends, so a player that ignores the marks and
// restarts the whole file hears the same music.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/data/DataSet.h"

namespace {

// Parses a MIDI file far enough to check its loop marks against its beats and its length.
// TuneReader loads the bytes, and read() walks the header and then the tracks with the shared
// cursor pos_, adding what it finds to one TuneMarks. The cursor is not rewound, so a reader
// serves for one read(). The EachTune test then checks those marks for each tune number but 00,
// and an exception from the reader fails it.
struct TuneMarks {
    int division = 0;
    std::vector<int> loopStart, loopEnd, cc111;  // ticks
    int lastTick = 0;                            // the end of the longest track
    int notesSounding = 0;                       // note-ons without their note-off at the end
};

// Reads just enough of a Standard MIDI File for the checks; throws on a malformed file.
class TuneReader {
public:
    explicit TuneReader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }

    TuneMarks read() {
        TuneMarks m;
        expect("MThd");
        const uint32_t headerLength = be(4);
        pos_ += 2;  // format
        const int tracks = static_cast<int>(be(2));
        m.division = static_cast<int>(be(2));
        // Placed from the header's own length, not from the fields read: 4 tag bytes, 4 length
        // bytes and a length of 6 give 14, and a longer header is skipped whole.
        pos_ = 8 + headerLength;
        for (int t = 0; t < tracks; ++t) track(m);
        return m;
    }

private:
    uint8_t byte() {
        if (pos_ >= bytes_.size()) throw std::runtime_error("the file ends inside a chunk");
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    uint32_t be(int n) {
        uint32_t v = 0;
        while (n--) v = (v << 8) | byte();
        return v;
    }
    // Seven bits a byte, highest first, with the top bit saying that more follow: 0x81 0x48 gives
    // 1 * 128 + 72 = 200.
    uint32_t vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        throw std::runtime_error("a variable-length number of more than four bytes");
    }
    void expect(const char* tag) {
        for (int i = 0; i < 4; ++i)
            if (byte() != static_cast<uint8_t>(tag[i])) throw std::runtime_error(std::string("no ") + tag + " chunk");
    }

    void track(TuneMarks& m) {
        expect("MTrk");
        const size_t end = pos_ + 4 + be(4);
        int tick = 0;
        uint8_t status = 0;
        std::multiset<int> on;
        while (pos_ < end) {
            tick += static_cast<int>(vlq());
            uint8_t b = byte();
            if (b == 0xFF) {
                const uint8_t kind = byte();
                const uint32_t n = vlq();
                const std::string data(bytes_.begin() + pos_, bytes_.begin() + pos_ + n);
                pos_ += n;
                if (kind == 0x06 && data == "loopStart") m.loopStart.push_back(tick);
                if (kind == 0x06 && data == "loopEnd") m.loopEnd.push_back(tick);
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                pos_ += vlq();
                continue;
            }
            // Running status: a byte without the top bit is already the first data byte of an
            // event that repeats the last status, so it is given back for d1. After 90 3C 40, a
            // bare 3E 40 is another note-on.
            if (b & 0x80) status = b; else --pos_;
            const uint8_t kind = status & 0xF0, ch = status & 0x0F;
            const uint8_t d1 = byte();
            // Program change and channel pressure carry one data byte; reading a second would
            // swallow the next delta time.
            const uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : byte();
            if (kind == 0xB0 && d1 == 111) m.cc111.push_back(tick);
            // With ch 1 and note 60 the key is 188. The multiset keeps a note struck twice as two
            // entries, so it needs two releases.
            if (kind == 0x90 && d2 > 0) on.insert(ch * 128 + d1);
            // A note-on with velocity 0 is a release. Erasing by iterator drops one entry, where
            // erasing by key would drop every copy.
            if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
                auto it = on.find(ch * 128 + d1);
                if (it != on.end()) on.erase(it);
            }
        }
        // The set belongs to this track, so a release in another track does not cancel a note.
        m.notesSounding += static_cast<int>(on.size());
        m.lastTick = std::max(m.lastTick, tick);
    }

    std::string bytes_;
    size_t pos_ = 0;
};

class EachTune : public ::testing::TestWithParam<std::string> {};

TEST_P(EachTune, MarksTheLoopOfItsBodyOnBeats) {
    const auto path = std::filesystem::path(QM_FILES_DIR) / ("midi" + GetParam() + ".mid");
    const TuneMarks m = TuneReader(path.string()).read();
    // These three assertions stop the test, because division is a divisor below and the marker
    // lists are read at [0].
    ASSERT_GT(m.division, 0) << "ticks per quarter note";
    ASSERT_EQ(m.loopStart.size(), 1u) << "one loopStart marker";
    ASSERT_EQ(m.loopEnd.size(), 1u) << "one loopEnd marker";
    const int start = m.loopStart[0], end = m.loopEnd[0];
    EXPECT_EQ(m.cc111, std::vector<int>{start}) << "controller 111 where the loop starts";
    EXPECT_GT(start, 0) << "an intro played once before the loop";
    EXPECT_LT(start, end);
    EXPECT_EQ(end, m.lastTick) << "the loop ends where the file ends";
    EXPECT_EQ(start % m.division, 0) << "the loop starts on a beat";
    EXPECT_EQ(end % m.division, 0) << "the loop ends on a beat";
    EXPECT_EQ(m.notesSounding, 0) << "every note released by the end";
}

std::vector<std::string> tunes() {
    std::vector<std::string> v;
    for (const auto& n : qmdata::musicNumbers())
        if (n != "00") v.push_back(n);
    return v;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EachTune, ::testing::ValuesIn(tunes()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return "midi" + p.param; });

}  // namespace
