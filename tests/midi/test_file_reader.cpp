// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SmfBytes.h"
#include "midi/Events.h"
#include "midi/FileStream.h"
#include "midi/PortConfigs.h"

namespace {

// Milliseconds of the channel messages, in song order.
std::vector<int> NoteMs(TMidiPlayV& p)
{
    std::vector<int> ms;
    // Keeps note-ons only. One written with velocity 0 has the mode of a note-off and gives no
    // entry.
    for (TMidiEventItemStanderd* e : p.Events())
        if (e->Mode() == emNoteOn)
            ms.push_back(e->Ms());
    return ms;
}

// "measure-beat@tick" of every beat position.
std::vector<std::string> Grid(TMidiPlayV& p)
{
    std::vector<std::string> out;
    for (TMidiEventItemStanderd* e : p.Vibrants())
        out.push_back(e->DataToStr() + "@" + std::to_string(e->Delta()));
    return out;
}

}  // namespace

TEST(FileReader, TempoMapTimes)
{
    RecordedPlayer p;
    // Notes at ticks 480, 1440 and 2000, with the tempo doubling at 960. That is 500 ms; then 1000
    // + 250 = 1250; then 560 ticks past 960 * 1.5, which is 1250 + 560 * 250 / 480 = 1541.67,
    // rounded to 1542.
    ASSERT_TRUE(p.Load(Song(480, {Cat({Tempo(0, 500000), Note(480, 60), Tempo(480, 250000), Note(480, 62),
                                       Note(560, 64), EndOfTrack()})})));
    EXPECT_EQ(p->Division(), 480);
    EXPECT_EQ(p->FormatMode(), 0);
    EXPECT_EQ(p->TrackCnt(), 1);
    EXPECT_EQ(p->DeltaLast(), 2000);
    EXPECT_EQ(NoteMs(*p.Player), (std::vector<int>{500, 1250, 1542}));
    EXPECT_EQ(p->Tempos()[1]->Ms(), 1000);
    // TickToTime and TimeToTick must undo each other on both sides of the tempo change.
    EXPECT_EQ(p->TickToTime(1440), 1250);
    EXPECT_EQ(p->TimeToTick(1250), 1440);
    EXPECT_EQ(p->TickToTime(480), 500);
    EXPECT_EQ(p->TimeToTick(500), 480);
    EXPECT_EQ(p->MsLast(), 1542);
}

TEST(FileReader, DefaultTempoWithThe32BitFactor)
{
    RecordedPlayer p;  // no tempo event: 500000 microseconds per quarter note
    ASSERT_TRUE(p.Load(Song(120, {Cat({Note(3, 60), Note(3, 61), Note(993, 62), EndOfTrack()})})));
    // The notes lie at ticks 3, 6 and 999, exactly 12.5, 25 and 4162.5 ms. Both halves must come
    // out as the lower number.
    EXPECT_EQ(NoteMs(*p.Player), (std::vector<int>{12, 25, 4162}));
    EXPECT_EQ(p->TickToTime(240), 1000);
}

TEST(FileReader, TimesBeforeTheFirstTempoEventUseTheDefaultTempo)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(480, 60), Tempo(480, 250000), Note(480, 61), EndOfTrack()})})));
    // The first tempo event stands at tick 960, so 0 to 960 run at 500 ms a quarter note. Applying
    // its 250000 back to the start would put the first note at 250 ms.
    EXPECT_EQ(NoteMs(*p.Player), (std::vector<int>{500, 1250}));
    EXPECT_EQ(p->TickToTime(480), 500);
    EXPECT_EQ(p->TimeToTick(500), 480);
    EXPECT_EQ(p->TickToTime(1440), 1250);
}

TEST(FileReader, BeatGridFourFour)
{
    RecordedPlayer p;
    // No end of track is written: the velocity-0 note at 3840 sets the length, eight quarter
    // notes. A beat exactly at the end is not made, so the grid stops at 3360.
    ASSERT_TRUE(p.Load(Song(480, {Cat({TimeSig(0, 4, 2), Note(0, 60), Note(3840, 60, 0)})})));
    EXPECT_EQ(Grid(*p.Player), (std::vector<std::string>{"0-0@0", "0-1@480", "0-2@960", "0-3@1440", "1-0@1920",
                                                          "1-1@2400", "1-2@2880", "1-3@3360"}));
    // A beat position comes after the file's events of its tick.
    EXPECT_EQ(p->Events()[0]->Mode(), emRhythm);
    EXPECT_EQ(p->Events()[1]->Mode(), emNoteOn);
    EXPECT_EQ(p->Events()[2], p->Vibrants()[0]);
    // Once the file's events and the grid are sorted together, FIndex is renumbered to the place
    // in the final list.
    for (int i = 0; i < p->Events().Count(); ++i)
        EXPECT_EQ(p->Events()[i]->FIndex, i);
}

TEST(FileReader, BeatGridThreeFourAfterFourFour)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({TimeSig(0, 4, 2), TimeSig(1920, 3, 2), EndOfTrack(1920)})})));
    // Measure 0 has four beats. The 3/4 takes over at 1920, where measure 1 begins, and three
    // beats later, at 3360, measure 2 begins.
    EXPECT_EQ(Grid(*p.Player), (std::vector<std::string>{"0-0@0", "0-1@480", "0-2@960", "0-3@1440", "1-0@1920",
                                                          "1-1@2400", "1-2@2880", "2-0@3360"}));
}

TEST(FileReader, BeatGridSixEightCountsQuarterNotes)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({TimeSig(0, 6, 3), EndOfTrack(480 * 12)})})));
    const std::vector<std::string> grid = Grid(*p.Player);
    // The grid steps by quarter notes whatever the denominator, and the numerator counts the steps
    // in a measure: 6/8 takes six of them, so measure 1 begins at 6 * 480 = 2880. Twelve quarter
    // notes give two measures.
    ASSERT_EQ(grid.size(), 12u);
    EXPECT_EQ(grid[5], "0-5@2400");
    EXPECT_EQ(grid[6], "1-0@2880");
    EXPECT_EQ(grid[11], "1-5@5280");
}

TEST(FileReader, NoTimeSignatureMeansFourFour)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(96, {Cat({Note(0, 60), EndOfTrack(96 * 5)})})));
    // Five quarter notes give five beats: the fifth opens measure 1, and none is made at the end,
    // tick 480.
    EXPECT_EQ(Grid(*p.Player), (std::vector<std::string>{"0-0@0", "0-1@96", "0-2@192", "0-3@288", "1-0@384"}));
}

TEST(FileReader, RunningStatusAcrossAMetaEvent)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(0, 60), Note(0, 62), EndOfTrack()})})));
    // Note writes its status byte each time, so this file uses no running status. The second load
    // must turn the flag on.
    EXPECT_FALSE(p->Compression());
    // A note, a note under running status, a text event, then a data byte
    // where a status was expected: it continues the notes' status, which the
    // meta event does not take over.
    ASSERT_TRUE(p.Load(Song(480, {Bytes{0x00, 0x90, 0x3C, 0x64, 0x00, 0x3E, 0x64, 0x00, 0xFF, 0x01, 0x01, 'a',
                                        0x00, 0x40, 0x64, 0x00, 0xFF, 0x2F, 0x00}})));
    EXPECT_TRUE(p->Compression());
    TMidiEventItems& ev = p->Events();
    // Three notes, the text and the track end. A byte lost after the text event would change the
    // count or the third note.
    ASSERT_EQ(ev.Count(), 5);
    EXPECT_EQ(ev[1]->DataToStr(), "90 3E 64");
    EXPECT_EQ(ev[2]->Mode(), emText);
    EXPECT_EQ(ev[3]->DataToStr(), "90 40 64");
    EXPECT_EQ(ev[4]->Mode(), emTrackEnd);
}

TEST(FileReader, TitleIsTheFirstTrackName)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({Meta(0, 0x03, "Intro"), EndOfTrack()}), Cat({Meta(0, 0x03, "Bass"), EndOfTrack()})})));
    EXPECT_EQ(p->Title(), "Intro");
    EXPECT_EQ(p->Tracks()[1]->Name()->Name(), "Bass");
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(0, 60), EndOfTrack()}), Cat({Meta(0, 0x03, "Bass"), EndOfTrack()})})));
    // Only the first track can give the title: the name "Bass" in the second is not taken, and the
    // "Intro" of the song before must not remain.
    EXPECT_EQ(p->Title(), "");
}

TEST(FileReader, KaraokeEndOfPlayIsTheLastE06Marker)
{
    // The markers stand at ticks 0, 480 and 960, the note at 1440.
    const Bytes song = Song(480, {Cat({Meta(0, 0x06, "E-06 end"), Meta(480, 0x06, "E-06 really"), Meta(480, 0x06, "E-07"),
                                       Note(480, 60), EndOfTrack()})});
    RecordedPlayer p;
    p->SetKaraokeMode(true);
    ASSERT_TRUE(p.Load(song));
    // The later E-06 marker, at tick 480, wins with 500 ms; E-07 after it does not count.
    EXPECT_EQ(p->MsLast(), 500);
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(480, 60), EndOfTrack()})})));
    // In karaoke mode a song without an E-06 marker has an end of 0, not the time of its last
    // event.
    EXPECT_EQ(p->MsLast(), 0);
    p->SetKaraokeMode(false);
    ASSERT_TRUE(p.Load(song));
    // Outside karaoke mode markers do not matter and the end is that of the last event, tick 1440.
    EXPECT_EQ(p->MsLast(), 1500);
}

TEST(FileReader, ChunksOfOtherKindsAreSkippedByTheirLength)
{
    // The foreign chunk carries the letters MTrk in its data. A reader that searched for the next
    // MTrk, instead of skipping by the length of 5, would take them for a track. The length is
    // odd, and no padding byte follows.
    const Bytes alien = Cat({{'X', 'F', 'I', 'H'}, Be(5, 4), {'M', 'T', 'r', 'k', 0}});
    const Bytes file = Cat({Header(1, 2, 480), Track(Cat({Note(0, 60), EndOfTrack()})), alien,
                            Track(Cat({Note(0, 61, 100, 1), EndOfTrack()}))});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(file));
    ASSERT_EQ(p->Tracks().Count(), 2);
    ASSERT_EQ(p->Tracks()[1]->Items().Count(), 1);
    EXPECT_EQ(p->Tracks()[1]->Items()[0]->DataToStr(), "91 3D 64");
    // The foreign chunk takes no track number: the second MTrk is track 1.
    EXPECT_EQ(p->Tracks()[1]->Items()[0]->Track(), 1);
}

TEST(FileReader, ATruncatedTrackKeepsWhatWasRead)
{
    Bytes file = Song(480, {Cat({Note(0, 60), Note(480, 62), EndOfTrack()})});
    // The five bytes are the four of the end of track and the velocity of the second note. The
    // chunk still announces its full length.
    file.resize(file.size() - 5);  // cut after the key of the second note
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(file));
    ASSERT_EQ(p->Tracks()[0]->Items().Count(), 2);
    // The absent velocity is read as 0, and the note keeps its key and its tick.
    EXPECT_EQ(p->Tracks()[0]->Items()[1]->DataToStr(), "90 3E 00");
    EXPECT_EQ(p->Tracks()[0]->Items()[1]->Delta(), 480);
}

TEST(FileReader, AHugeLengthReadsOnlyTheBytesThatExist)
{
    // A text event that claims 256 MB.
    RecordedPlayer p;
    // The length bytes FF FF FF 7F give 2^28 - 1, the largest number four bytes can hold. The
    // event must be sized by the two bytes present, not by that claim.
    ASSERT_TRUE(p.Load(Song(480, {Cat({Note(0, 60), {0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}})})));
    // The note and the text. No track end is made up for a file that has none.
    ASSERT_EQ(p->Events().Count(), 2);
    EXPECT_EQ(p->Events()[1]->DataToStr(), "FF 61 62 ");
}

TEST(FileReader, TrackLengthsPastTwoGigabytesReadOnlyTheBytesThatExist)
{
    // Two tracks claiming 2^31 and 2^32 - 1 bytes; the second chunk header is read
    // while the first track's count has run far below zero.
    Bytes first = {'M', 'T', 'r', 'k', 0x80, 0x00, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    Bytes second = {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 0x3E, 0x40};
    // Format 1, two tracks, division 0x01E0 = 480.
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    file = Cat({file, first, second});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(file));
    ASSERT_EQ(p->Tracks().Count(), 2);
    EXPECT_EQ(p->Tracks()[0]->Items()[0]->DataToStr(), "90 3C 40");
    // The second chunk starts eight bytes into the 2^31 claimed by the first, so the reader cannot
    // rely on the length to find it. This last note ends exactly with the file.
    EXPECT_EQ(p->Tracks()[1]->Items()[0]->DataToStr(), "90 3E 40");
}

// A file that must be refused, with a fragment of the message that tells this fault from the
// others.
struct BadFileCase {
    const char* What;
    Bytes Data;
    const char* Message;  // part of the error's text
};

TEST(FileReader, BadFilesGiveAClearErrorAndLeaveAnEmptySong)
{
    // Time-code division means the top bit is set, as in 0xE728. In the missing-chunk case the
    // header promises three tracks and nothing follows. In the last case the division is 1, so a
    // single delta of 0x0FFFFFFF ticks would ask for some 268 million beat positions: the reader
    // must refuse before it builds them.
    const BadFileCase cases[] = {
        {"empty file", {}, "not a Standard MIDI File"},
        {"no MThd", Cat({{'R', 'I', 'F', 'F'}, Be(6, 4), Be(0, 2), Be(1, 2), Be(480, 2)}), "not a Standard MIDI File"},
        {"cut inside the header", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0}, "ends inside its header"},
        {"division 0", Song(0, {Cat({Note(0, 60), EndOfTrack()})}), "division"},
        {"time-code division", Song(0xE728, {Cat({Note(0, 60), EndOfTrack()})}), "time-code"},
        {"no track", Header(0, 0, 480), "no MIDI events"},
        {"empty track", Song(480, {Bytes{}}), "no MIDI events"},
        {"track chunk missing", Header(1, 3, 480), "no MIDI events"},
        {"a beat grid of a billion quarter notes", Song(1, {Cat({Vlq(0x0FFFFFFF), {0xFF, 0x2F, 0x00}})}), "too long"},
    };
    for (const BadFileCase& c : cases) {
        RecordedPlayer p;
        // A good song comes first, so that the checks after the failure show the old song was
        // cleared, not merely that nothing was added.
        ASSERT_TRUE(p.Load(Song(480, {Cat({Tempo(0, 400000), Note(0, 60), EndOfTrack(960)})})));
        try {
            p.Load(c.Data);
            // Reached only if Load did not throw. ADD_FAILURE records that and lets the remaining
            // cases run.
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EMidiFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.What << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.What;
        }
        EXPECT_EQ(p->Events().Count(), 0) << c.What;
        EXPECT_EQ(p->Tempos().Count(), 0) << c.What;
        EXPECT_EQ(p->Vibrants().Count(), 0) << c.What;
        // One port state remains, as for a song that names no port.
        EXPECT_EQ(p->PortConfigs().Count(), 1) << c.What;
        EXPECT_EQ(p->Title(), "") << c.What;
    }
}

TEST(FileReader, AMissingFileIsAnError)
{
    RecordedPlayer p;
    EXPECT_THROW(p->LoadFromFile("/nonexistent/qm/none.mid"), EMidiFileError);
    EXPECT_EQ(p->PortConfigs().Count(), 1);
}

TEST(FileReader, TimesAreExactOverThousandsOfTempoChanges)
{
    // 3000 tempo changes, one every 7 ticks, each of its own odd tempo, and a
    // note 3 ticks after each: rounding every segment on its own would drift.
    Bytes events;
    std::vector<long double> exact;  // milliseconds of each note
    long double ms = 0;
    uint32_t previous = 500000;
    for (int i = 0; i < 3000; ++i) {
        // Tempos from 300001 to 700000. The step 7919 shares no factor with 400000, so the 3000
        // values all differ.
        const uint32_t us = 300001 + static_cast<uint32_t>(i * 7919 % 400000);
        // The first tempo stands at tick 0 and each later one 4 ticks after a note, which puts
        // tempo i at tick 7 * i and note i at 7 * i + 3.
        const uint32_t before = i == 0 ? 0 : 4;
        for (const Bytes& b : {Tempo(before, us), Note(3, 60 + i % 12)})
            events.insert(events.end(), b.begin(), b.end());
        // Ticks times microseconds per quarter note, divided by 480 ticks and by 1000, gives
        // milliseconds. The 4 ticks before the change run at the old tempo, the 3 after it at the
        // new one.
        ms += before * static_cast<long double>(previous) / 480000 + 3 * static_cast<long double>(us) / 480000;
        previous = us;
        exact.push_back(ms);
    }
    events = Cat({events, EndOfTrack()});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {events})));
    const std::vector<int> notes = NoteMs(*p.Player);
    ASSERT_EQ(notes.size(), exact.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        // Half a millisecond is what one rounding may cost, however late the note; the tiny
        // addition covers the arithmetic of the comparison.
        ASSERT_LE(std::fabs(notes[i] - exact[i]), 0.5L + 1e-9L) << "note " << i;
        // The lookup by tick must land on the very number stored in the event, not just near it.
        ASSERT_EQ(p->TickToTime(static_cast<int>(7 * i + 3)), notes[i]) << "note " << i;
    }
}

TEST(FileReader, MetaEventsInSeveralTracksAreLookedUpInTickOrder)
{
    // Tempos, time signatures and lyrics spread over the tracks of a format-1
    // file, a later track's events lying between an earlier track's.
    RecordedPlayer p;
    // Tempos fall at ticks 0 and 1920 in the first track and 960 in the second; time signatures
    // 4/4, 3/4 and 2/4 at 0, 960 and 1920; lyrics at 1440 and 480. Lists left in reading order
    // would be out of tick order.
    ASSERT_TRUE(p.Load(Song(480, {Cat({Tempo(0, 500000), TimeSig(0, 4, 2), Meta(1440, 0x05, "two"), Tempo(480, 250000),
                                       TimeSig(0, 2, 2), EndOfTrack(960)}),
                                  Cat({Tempo(960, 1000000), TimeSig(0, 3, 2), Note(0, 60), EndOfTrack()}),
                                  Cat({Meta(480, 0x05, "one"), EndOfTrack()})})));
    std::vector<int> ticks;
    for (TMidiEventItemStanderd* e : p->Tempos())
        ticks.push_back(e->Delta());
    EXPECT_EQ(ticks, (std::vector<int>{0, 960, 1920}));
    // 960 ticks at 500000, 960 at 1000000, then 250000.
    EXPECT_EQ(p->TickToTime(1440), 2000);
    // 1000 ms for the first 960 ticks, 2000 for the next 960, and 500 for the 960 at 250000.
    EXPECT_EQ(p->TickToTime(2880), 3500);
    EXPECT_EQ(p->TimeToTick(2000), 1440);
    EXPECT_EQ(static_cast<TMidiEventItemRhythm*>(p->Rhythms().DeltaOf(1000))->Bunshi(), 3);
    // 1921, not 1920: DeltaOf looks strictly before the tick and would still find the 3/4 at 1920.
    EXPECT_EQ(static_cast<TMidiEventItemRhythm*>(p->Rhythms().DeltaOf(1921))->Bunshi(), 2);
    // 3/4 from 960: the beat at 1920 begins measure 1.
    EXPECT_EQ(Grid(*p.Player)[4], "1-0@1920");
    // Tick 1000 lies between "one" at 480 and "two" at 1440, though the file holds "two" first.
    EXPECT_EQ(static_cast<TMidiEventItemLyric*>(p->Lyrics().DeltaOfZero(1000))->FLyric, "one");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The sanitizers reserve address space of their own: a limit on it means nothing there.
TEST(FileReaderDeathTest, RunningOutOfMemoryClearsTheSongAndReportsAnError)
{
    // Two million notes under running status (6 MB), read with the address
    // space held to 48 MB more than the process already has.
    Bytes events = Note(0, 60);
    // Three bytes for each of two million notes, with some room for the first note. Reserving once
    // avoids regrowing the buffer.
    events.reserve(6'000'100);
    for (int i = 0; i < 2'000'000; ++i)
        events.insert(events.end(), {0x00, static_cast<uint8_t>(60 + i % 12), 0x40});
    // The file is written before the limit is set, so building it does not use up the small
    // allowance.
    TempMidiFile file(Song(480, {Cat({events, EndOfTrack()})}));
    // Runs in the child process of the death test, because the limit must not touch the other
    // tests. The exit code carries the result: 0 as expected, 2 if the load succeeded, 3 for a
    // wrong message or a song not emptied, 4 for another exception.
    const auto loadInLittleSpace = [&] {
            RecordedPlayer p;
            long pages = 0;
            // The first number in statm is the size of the process's address space in pages. If it
            // cannot be read, pages stays 0.
            if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(f, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(f);
            }
            // RLIMIT_AS covers the whole address space, including what is already mapped, so the
            // allowance is added to the present size. 48 MB for two million notes is about 25
            // bytes each, with the lists still to be paid for.
            const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (48u << 20);
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_AS, &r);
            try {
                p->LoadFromFile(file.Path());
                // _Exit leaves at once, without destructors or exit handlers, which could need
                // memory that the limit no longer grants.
                std::_Exit(2);
            } catch (const EMidiFileError& e) {
                const bool said = std::string(e.what()).find("not enough memory") != std::string::npos;
                std::_Exit(said && p->Events().Count() == 0 && p->Tracks().Count() == 0 ? 0 : 3);
            } catch (...) {
                std::_Exit(4);
            }
        };
    EXPECT_EXIT(loadInLittleSpace(), testing::ExitedWithCode(0), "");
}
#endif
