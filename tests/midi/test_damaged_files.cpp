// SPDX-License-Identifier: MIT
// Files damaged the way real files are: running status carried over meta and
// system-exclusive events, system common and real-time bytes inside a track,
// data bytes with no status, events that run past their chunk, bytes after
// the end of a track. Every note a careful reader can find is kept, and the
// bytes skipped are counted.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SmfBytes.h"
#include "midi/Events.h"
#include "tools/qmidi/Dump.h"

namespace {

const std::vector<int> CMajor = {60, 62, 64, 65, 67, 69, 71, 72};

// The keys of the note-ons of a track, in file order.
std::vector<int> Keys(TMidiPlayV& p, int Track = 0)
{
    std::vector<int> keys;
    for (TMidiEventItemStanderd* e : p.Tracks()[Track]->Items())
        if (e->Mode() == emNoteOn)
            keys.push_back(static_cast<TMidiEventItemShort*>(e)->Tbl(1));
    return keys;
}

// A one-octave scale under running status, 120 ticks a note, with Middle
// between its fourth and fifth note; the rest of the scale keeps running status.
Bytes ScaleAround(const Bytes& Middle)
{
    Bytes b = {0x00, 0x90, 60, 100};
    for (size_t i = 1; i < CMajor.size(); ++i) {
        if (i == 4)
            b = Cat({b, Middle});
        b = Cat({b, Vlq(120), {static_cast<uint8_t>(CMajor[i]), 100}});
    }
    return Cat({b, EndOfTrack(120)});
}

struct StrayCase {
    const char* What;
    Bytes Middle;    // delta time included
    int Skipped;     // bytes counted as damaged
    TMidiEventMode Kept;  // mode of an event kept between the notes, emNon for none
};

}  // namespace

TEST(DamagedFiles, RunningStatusContinuesOverEverythingThatIsNotAChannelMessage)
{
    std::vector<StrayCase> cases = {
        {"text meta event", Meta(0, 0x01, "verse"), 0, emText},
        {"system exclusive", Bytes{0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7}, 0, emExclusive},
        {"escaped system exclusive", Bytes{0x00, 0xF7, 0x01, 0xF8}, 0, emExclusive},
        {"F1 and one data byte", Bytes{0x00, 0xF1, 0x12}, 2, emNon},
        {"F2 and two data bytes", Bytes{0x00, 0xF2, 0x10, 0x20}, 3, emNon},
        {"F3 and one data byte", Bytes{0x00, 0xF3, 0x05}, 2, emNon},
    };
    for (int s : {0xF4, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE})
        cases.push_back({"a status of no data bytes", Bytes{0x00, static_cast<uint8_t>(s)}, 1, emNon});
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.What << " " << MidiHexByte(c.Middle[1]));
        RecordedPlayer p;
        ASSERT_TRUE(p.Load(Song(480, {ScaleAround(c.Middle)})));
        EXPECT_EQ(Keys(*p.Player), CMajor);
        EXPECT_EQ(p->SkippedBytes(), c.Skipped);
        EXPECT_TRUE(p->Compression());
        TMidiEventItems& ev = p->Events();
        int kept = 0;
        for (TMidiEventItemStanderd* e : ev)
            kept += e->Mode() != emNoteOn && e->Mode() != emTrackEnd && e->Mode() != emNon;
        EXPECT_EQ(kept, c.Kept == emNon ? 0 : 1);
        // The end of the track is read where it stands: after the last note.
        int end = -1;
        for (TMidiEventItemStanderd* e : ev)
            if (e->Mode() == emTrackEnd)
                end = e->Delta();
        EXPECT_EQ(end, 8 * 120);
    }
}

TEST(DamagedFiles, DataBytesWithNoStatusBeforeThemAreSkipped)
{
    // The track begins with a data byte (at delta 0), then a note, then two
    // more notes under running status.
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Bytes{0x00, 0x3C, 0x00, 0x90, 0x3C, 0x64, 0x10, 0x3E, 0x64, 0x10, 0x40, 0x64, 0x00,
                                        0xFF, 0x2F, 0x00}})));
    EXPECT_EQ(Keys(*p.Player), (std::vector<int>{60, 62, 64}));
    EXPECT_EQ(p->SkippedBytes(), 1);
    EXPECT_EQ(p->Events()[0]->Mode(), emNoteOn) << "nothing is made of the stray byte";
}

TEST(DamagedFiles, AnEventThatRunsPastItsChunkEndsThereAndTheNextTrackIsWhole)
{
    // The first track's last event, a system-exclusive message, claims 100
    // bytes; the chunk holds 3 of them. The second chunk follows at once.
    const Bytes first = Cat({Note(0, 60), Bytes{0x00, 0xF0, 0x64, 0x41, 0x10, 0x42}});
    const Bytes second = Cat({Note(0, 64, 100, 1), Note(120, 67, 100, 1), EndOfTrack()});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {first, second})));
    ASSERT_EQ(p->Tracks().Count(), 2);
    EXPECT_EQ(Keys(*p.Player, 0), (std::vector<int>{60}));
    EXPECT_EQ(Keys(*p.Player, 1), (std::vector<int>{64, 67}));
    for (TMidiEventItemStanderd* e : p->Events()) {
        if (e->Mode() == emExclusive) {
            EXPECT_EQ(e->DataToStr(), "F0 41 10 42 ");
        }
    }
    // The same with a note whose data bytes lie in the next chunk.
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(0, 60), Bytes{0x00, 0x91}}), second})));
    EXPECT_EQ(Keys(*p.Player, 1), (std::vector<int>{64, 67}));
}

TEST(DamagedFiles, TheEndOfTrackEndsTheTrackAndTheRestOfTheChunkIsSkipped)
{
    // After the end-of-track: a note, and four bytes that read like a chunk header.
    const Bytes after = Cat({Note(0, 72), {'M', 'T', 'r', 'k'}});
    const Bytes first = Cat({Note(0, 60), EndOfTrack(120), after});
    const Bytes second = Cat({Note(0, 64, 100, 1), EndOfTrack(240)});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {first, second})));
    ASSERT_EQ(p->Tracks().Count(), 2);
    EXPECT_EQ(Keys(*p.Player, 0), (std::vector<int>{60}));
    EXPECT_EQ(Keys(*p.Player, 1), (std::vector<int>{64}));
    EXPECT_EQ(p->SkippedBytes(), static_cast<int64_t>(after.size()));
    EXPECT_EQ(p->DeltaLast(), 240);
}

TEST(DamagedFiles, DumpTellsHowManyBytesWereSkipped)
{
    for (const auto& [data, line] : std::vector<std::pair<Bytes, std::string>>{
             {Song(480, {ScaleAround({0x00, 0xF2, 0x10, 0x20})}), "Damaged: 3 bytes skipped\n"},
             {Song(480, {ScaleAround(Meta(0, 0x01, "a"))}), "Damaged: 0 bytes skipped\n"}}) {
        TempMidiFile file(data);
        std::ostringstream out, err;
        ASSERT_EQ(QmidiDump(file.Path(), out, err), 0) << err.str();
        EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
    }
}
