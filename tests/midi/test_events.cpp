// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

#include "SmfBytes.h"
#include "midi/Events.h"
#include "midi/PortConfigs.h"

namespace {

// Loads one-track songs built byte by byte and checks what the reader makes of each event: its
// class, mode, text, pause and decoded fields. The later tests follow events further, to the track
// and port they select, the controller model that PutData updates and the messages that OutData
// sends to a recording device. Most songs keep their events at tick 0, where the order of the list
// is the order in the file, so tests can pick events by index. FirstEvent serves the tests that
// need one event, and EventCase is a row of the table of event kinds.
struct EventCase {
    const char* What;
    Bytes Event;  // status and data, at tick 0 of a one-track song
    std::type_index Class;
    TMidiEventMode Mode;
    std::string Text;  // DataToStr
    int Wait;
};

// The first event of a one-track song made of Event and an end of track.
TMidiEventItemStanderd* FirstEvent(RecordedPlayer& p, const Bytes& Event)
{
    // A function that returns a value cannot use ASSERT_TRUE, so a failed load is reported here
    // and the next line still runs. The event belongs to the player's song, which the next load
    // replaces: callers must finish with the pointer before they load again.
    EXPECT_TRUE(p.Load(Song(480, {Cat({{0x00}, Event, EndOfTrack()})})));
    return p->Events()[0];
}

}  // namespace

TEST(Events, EachKindOfEventGetsItsClassModeTextAndPause)
{
    // The texts follow the stored bytes, not the file's. A channel message shows three bytes even
    // if the file held two, as in C5 10 00. An exclusive message loses its length byte, and a meta
    // event shown as bytes loses both type and length: FF 01 02 68 E9 becomes "FF 68 E9 ". These
    // byte lists end in a space.
    const EventCase cases[] = {
        {"note on", {0x90, 0x3C, 0x64}, typeid(TMidiEventItemNoteOn), emNoteOn, "90 3C 64", 0},
        {"note on, velocity 0", {0x90, 0x3C, 0x00}, typeid(TMidiEventItemNoteOff), emNoteOff, "90 3C 00", 0},
        {"note off", {0x81, 0x3C, 0x40}, typeid(TMidiEventItemNoteOff), emNoteOff, "81 3C 40", 0},
        {"key pressure", {0xA0, 0x3C, 0x10}, typeid(TMidiEventItemShort), emKeyPressure, "A0 3C 10", 0},
        {"control change", {0xB2, 0x07, 0x64}, typeid(TMidiEventItemCtrlChange), emCtrlChange, "B2 07 64", 0},
        {"program change", {0xC5, 0x10}, typeid(TMidiEventItemProgramChange), emProgChange, "C5 10 00", 10},
        {"channel pressure", {0xD3, 0x20}, typeid(TMidiEventItemShort), emChangePressure, "D3 20 00", 0},
        {"pitch bend", {0xE0, 0x00, 0x40}, typeid(TMidiEventItemPitchBend), emPWheelChange, "E0 00 40", 0},
        {"GS reset",
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
         typeid(TMidiEventItemGSReset), emGSReset, "F0 41 10 42 12 40 00 7F 00 41 F7 ", 100},
        {"XG system on", {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
         typeid(TMidiEventItemGMReset), emGMReset, "F0 43 10 4C 00 00 7E 00 F7 ", 100},
        {"other exclusive", {0xF0, 0x03, 0x7E, 0x7F, 0xF7}, typeid(TMidiEventItemLong), emExclusive, "F0 7E 7F F7 ", 0},
        {"tempo", {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, typeid(TMidiEventItemTempo), emTempo, "Tempo:500000", 0},
        {"time signature", {0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}, typeid(TMidiEventItemRhythm), emRhythm, "6/8", 0},
        {"lyric", {0xFF, 0x05, 0x02, 'l', 'a'}, typeid(TMidiEventItemLyric), emLyric, "歌詞:la", 0},
        {"marker", {0xFF, 0x06, 0x03, 'E', '-', '1'}, typeid(TMidiEventItemMarker), emMarker, "Marker:E-1", 0},
        {"track name", {0xFF, 0x03, 0x05, 'I', 'n', 't', 'r', 'o'}, typeid(TMidiEventItemTrackName), emTrackName,
         "TrackName:Intro", 0},
        {"text", {0xFF, 0x01, 0x02, 'h', 0xE9}, typeid(TMidiEventItemLong), emText, "FF 68 E9 ", 0},
        {"port", {0xFF, 0x21, 0x01, 0x00}, typeid(TMidiEventItemPort), emPortNo, "FF 00 ", 0},
        {"meta $7F", {0xFF, 0x7F, 0x02, 0x01, 0x02}, typeid(TMidiEventItemLong), emNon, "FF 01 02 ", 0},
    };
    for (const EventCase& c : cases) {
        // A new player for each case, so that no event or port state of one case reaches the next.
        RecordedPlayer p;
        TMidiEventItemStanderd* e = FirstEvent(p, c.Event);
        // typeid of the dereferenced pointer gives the class the reader really created; typeid of
        // the pointer itself would give the same base pointer type for each case.
        EXPECT_EQ(std::type_index(typeid(*e)), c.Class) << c.What;
        EXPECT_EQ(e->Mode(), c.Mode) << c.What;
        EXPECT_EQ(e->DataToStr(), c.Text) << c.What;
        EXPECT_EQ(e->FWait, c.Wait) << c.What;
    }
}

TEST(Events, ChannelMessageFields)
{
    RecordedPlayer p;
    auto* off = dynamic_cast<TMidiEventItemShort*>(FirstEvent(p, {0x90, 0x3C, 0x00}));
    ASSERT_NE(off, nullptr);
    // The message is packed with its status in the lowest byte, then key, then velocity: 0x90 +
    // 0x3C * 256 = 0x3C90. The status stays 0x90 although velocity 0 makes the event a note-off.
    EXPECT_EQ(off->FData, 0x00003C90u);
    EXPECT_TRUE(off->FSeekNotOut);

    auto* prog = dynamic_cast<TMidiEventItemProgramChange*>(FirstEvent(p, {0xC5, 0x10}));
    ASSERT_NE(prog, nullptr);
    EXPECT_EQ(prog->Channel(), 5);
    EXPECT_EQ(prog->ProgramNo(), 0x10);
    // DumpToStr shows the two bytes a program change really has, where DataToStr pads it to "C5 10
    // 00".
    EXPECT_EQ(prog->DumpToStr(), "C5 10 ");
    EXPECT_FALSE(prog->FSeekNotOut);
    EXPECT_EQ(p->Tracks()[0]->Items().Count(), 1);  // channel messages are listed with their track
}

TEST(Events, TimeSignatureAndTempoFields)
{
    RecordedPlayer p;
    auto* ts = dynamic_cast<TMidiEventItemRhythm*>(FirstEvent(p, {0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}));
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->Bunshi(), 6);
    // The file stores the denominator as a power of two: 3 gives 2^3 = 8.
    EXPECT_EQ(ts->Bunbo(), 8);
    EXPECT_EQ(ts->Division(), 24);
    EXPECT_EQ(p->Rhythms().Count(), 1);

    auto* t = dynamic_cast<TMidiEventItemTempo*>(FirstEvent(p, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}));
    ASSERT_NE(t, nullptr);
    // Three bytes, the highest first: 0x07A120 = 500000 microseconds per quarter note.
    EXPECT_EQ(t->FTempo, 500000);
    EXPECT_EQ(p->Tempos().Count(), 1);

    // A short tempo event reads no byte it does not hold.
    auto* shortTempo = dynamic_cast<TMidiEventItemTempo*>(FirstEvent(p, {0xFF, 0x51, 0x01, 0x07}));
    ASSERT_NE(shortTempo, nullptr);
    // The one byte present keeps its place as the highest of three and the other two count as
    // zero: 0x070000, not 0x07.
    EXPECT_EQ(shortTempo->FTempo, 0x070000);
}

TEST(Events, DisplayText)
{
    RecordedPlayer p;
    auto* lcd = dynamic_cast<TMidiEventItemLcdStr*>(
        FirstEvent(p, {0xF0, 0x0C, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 'H', 'i', '!', 0x3C, 0xF7}));
    ASSERT_NE(lcd, nullptr);
    // The text lies between the eight-byte prefix, F0 included, and the two closing bytes,
    // checksum and F7. Of the 13 stored bytes that leaves three. The message below has ten, which
    // leaves none and must give an empty string, not a negative length.
    EXPECT_EQ(lcd->FStr, "Hi!");
    EXPECT_EQ(lcd->FWait, 1);
    EXPECT_EQ(lcd->Mode(), emLcdStr);

    auto* empty = dynamic_cast<TMidiEventItemLcdStr*>(
        FirstEvent(p, {0xF0, 0x09, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 0x3C, 0xF7}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FStr, "");
}

TEST(Events, DisplayDots)
{
    // A full message: 64 dot bytes after the eight-byte prefix, then checksum and $F7.
    Bytes full = {0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, 0x01, 0x00};
    Bytes dots(64, 0x00);
    // Dot bytes come in four groups of 16, one byte per column. A byte covers five rows from group
    // * 5 down, with 0x10 as the first of them. So byte 16 + 2 with 0x08 is column 2, row 5 + 1 =
    // 6. The last group reaches row 15 with its 0x10 bit.
    dots[0] = 0x10;       // column 0, row 0
    dots[16 + 2] = 0x08;  // column 2, row 6
    dots[48 + 15] = 0x10; // column 15, row 15
    full.insert(full.end(), dots.begin(), dots.end());
    full.push_back(0x00);
    full.push_back(0xF7);
    // In the file the length stands between F0 and the rest and does not count F0: of 74 bytes
    // here, 73 are announced.
    Bytes event = Cat({{0xF0}, Vlq(static_cast<uint32_t>(full.size() - 1)), Bytes(full.begin() + 1, full.end())});

    RecordedPlayer p;
    auto* lcd = dynamic_cast<TMidiEventItemLcdDot*>(FirstEvent(p, event));
    ASSERT_NE(lcd, nullptr);
    // A grid of 16 columns by 16 rows, stored column by column: the index is column * 16 + row.
    ASSERT_EQ(lcd->FDots.Count(), 256);
    EXPECT_TRUE(lcd->FSeekNotOut);
    EXPECT_EQ(lcd->FWait, 1);
    int set = 0;
    // A lit dot is 1 and a dark one 0, so the sum is the number of lit dots. Together with the
    // three positions checked below, it shows that no other dot is lit.
    for (int v : lcd->FDots)
        set += v;
    EXPECT_EQ(set, 3);
    EXPECT_EQ(lcd->FDots[0 * 16 + 0], 1);
    EXPECT_EQ(lcd->FDots[2 * 16 + 6], 1);
    EXPECT_EQ(lcd->FDots[15 * 16 + 15], 1);

    // A message cut short after two dot bytes: no missing byte is read.
    auto* cut = dynamic_cast<TMidiEventItemLcdDot*>(
        FirstEvent(p, {0xF0, 0x09, 0x41, 0x10, 0x45, 0x12, 0x10, 0x01, 0x00, 0x1F, 0x10}));
    ASSERT_NE(cut, nullptr);
    // The grid keeps its full size however few dot bytes arrive; dots without a byte stay dark.
    ASSERT_EQ(cut->FDots.Count(), 256);
    set = 0;
    for (int v : cut->FDots)
        set += v;
    // 0x1F has five bits set and 0x10 has one.
    EXPECT_EQ(set, 6);  // five rows of column 0, one of column 1
}

TEST(Events, KaraokePortAndChannelFromTheTrackName)
{
    // The name stands between two notes written on channel 0, so the test can tell from which
    // event on the new channel applies.
    const Bytes track = Cat({Note(0, 60, 100, 0), Meta(0, 0x03, "0012 Melody"), Note(0, 62, 100, 0), EndOfTrack()});
    const Bytes plain = Cat({Meta(0, 0x03, "Melody"), Note(0, 62, 100, 0), EndOfTrack()});
    {
        RecordedPlayer p;
        // Must come before the load: the name takes effect while the track is read.
        p->SetKaraokeMode(true);
        ASSERT_TRUE(p.Load(Song(480, {track})));
        TMidiEventItemTrack* t = p->Tracks()[0];
        EXPECT_TRUE(t->FKaraokeInfo);
        EXPECT_EQ(t->FPort, 1);
        EXPECT_EQ(t->FChannel, 2);
        // Port 1 needs the states of ports 0 and 1.
        EXPECT_GE(p->PortConfigs().Count(), 2);
        ASSERT_EQ(t->Items().Count(), 2);
        EXPECT_EQ(static_cast<TMidiEventItemShort*>(t->Items()[0])->FData & 0xFF, 0x90u);  // before the name
        // The reader rewrites the status byte itself, from 0x90 to 0x92, so that Channel and the
        // packed data agree.
        EXPECT_EQ(static_cast<TMidiEventItemShort*>(t->Items()[1])->FData & 0xFF, 0x92u);  // after it
        EXPECT_EQ(static_cast<TMidiEventItemShort*>(t->Items()[1])->Channel(), 2);
        EXPECT_EQ(p->Title(), "0012 Melody");

        // Loaded into the same player: the port, the karaoke flag and the added port state of the
        // song before must be gone.
        ASSERT_TRUE(p.Load(Song(480, {plain})));
        EXPECT_FALSE(p->Tracks()[0]->FKaraokeInfo);
        EXPECT_EQ(p->Tracks()[0]->FPort, 0);
        EXPECT_EQ(p->PortConfigs().Count(), 1);
    }
    {
        RecordedPlayer p;  // outside karaoke mode no name moves a track
        ASSERT_TRUE(p.Load(Song(480, {track})));
        EXPECT_FALSE(p->Tracks()[0]->FKaraokeInfo);
        EXPECT_EQ(p->Tracks()[0]->FPort, 0);
        EXPECT_EQ(static_cast<TMidiEventItemShort*>(p->Tracks()[0]->Items()[1])->FData & 0xFF, 0x90u);
    }
}

TEST(Events, PortEventMovesItsTrackAndAddsPortStates)
{
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {Cat({{0x00, 0xFF, 0x21, 0x01, 0x03}, Note(0, 60), EndOfTrack()})})));
    EXPECT_EQ(p->Tracks()[0]->FPort, 3);
    // Port states are indexed by port number, so a track on port 3 needs four of them, 0 to 3.
    EXPECT_EQ(p->PortConfigs().Count(), 4);
}

TEST(Events, PutDataUpdatesTheControllerModel)
{
    // Track 0 on port 0 sets controllers and then resets; track 1 is on port 1.
    const Bytes t0 = Cat({
        {0x00, 0xB3, 0x07, 0x50},  // volume 80 on channel 3
        {0x00, 0xB3, 0x00, 0x05},  // bank MSB
        {0x00, 0xB3, 0x20, 0x03},  // bank LSB
        {0x00, 0xC3, 0x11},        // program 17
        {0x00, 0xE3, 0x00, 0x40},  // pitch bend centre
        {0x00, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
        EndOfTrack(),
    });
    // The same controller on the same channel as in track 0, but on port 1: only the port keeps
    // the two volumes apart.
    const Bytes t1 = Cat({{0x00, 0xFF, 0x21, 0x01, 0x01}, {0x00, 0xB3, 0x07, 0x20}, EndOfTrack()});
    RecordedPlayer p;
    ASSERT_TRUE(p.Load(Song(480, {t0, t1})));
    ASSERT_EQ(p->PortConfigs().Count(), 2);
    TMidiEventItems& events = p->Events();
    const TMidiPortConfigChannel& ch = p->PortConfigs()[0]->Channels(3);
    const TMidiPortConfigChannel& other = p->PortConfigs()[1]->Channels(3);

    // With everything at tick 0, indexes 0 to 4 are the channel messages of track 0, 5 is its
    // reset and the events of track 1 come last.
    for (int i = 0; i < 5; ++i)
        events[i]->PutData();
    EXPECT_EQ(ch.Controls(7).Value(), 0x50);
    EXPECT_EQ(ch.Tone().Bank().Value(), 3 * 128 + 5);
    EXPECT_EQ(ch.Tone().No(), 0x11);
    // Data bytes carry seven bits, the low one first: 0x40 * 128 + 0 = 8192, the centre.
    EXPECT_EQ(ch.PitchBend().Value(), 8192);
    EXPECT_EQ(ch.Controls(1).Value(), 127);

    events[5]->PutData();  // the GS reset
    // The reset reaches the 16 channels of its port, not just channel 3, which had been changed.
    for (int n = 0; n < 16; ++n) {
        const TMidiPortConfigChannel& c = p->PortConfigs()[0]->Channels(n);
        EXPECT_EQ(c.Tone().No(), 0);
        EXPECT_EQ(c.Tone().Bank().Value(), 0);
        EXPECT_EQ(c.Controls(7).Value(), 100);
        EXPECT_EQ(c.Controls(10).Value(), 64);
        EXPECT_EQ(c.Controls(11).Value(), 127);
        EXPECT_EQ(c.Controls(1).Value(), 0);
        EXPECT_EQ(c.Controls(255).Value(), 0);
    }
    EXPECT_EQ(ch.PitchBend().Value(), 8192);  // the reset keeps the bend

    for (int i = 6; i < events.Count(); ++i)
        events[i]->PutData();
    EXPECT_EQ(other.Controls(7).Value(), 0x20);
    // Controller 1 still holds 127 here, while the reset set it to 0 on port 0: a reset leaves
    // other ports alone.
    EXPECT_EQ(other.Controls(1).Value(), 127);
    EXPECT_EQ(ch.Controls(7).Value(), 100);
}

TEST(Events, OutDataSendsWhatADeviceUnderstands)
{
    // Track 0: a note on and off, a meta event of type $7F, an exclusive message.
    // Track 1 begins with a data byte and no status: it is skipped as damaged.
    const Bytes t0 = Cat({Note(0, 60), {0x00, 0x80, 0x3C, 0x00}, {0x00, 0xFF, 0x7F, 0x01, 0x00},
                          {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7}, EndOfTrack()});
    const Bytes t1 = Bytes{0x00, 0x01, 0x00, 0xFF, 0x2F, 0x00};
    RecordedPlayer p;
    p->PlayDevices().Add(0, false);
    ASSERT_TRUE(p->Open());
    ASSERT_TRUE(p.Load(Song(480, {t0, t1})));
    TMidiEventItems& events = p->Events();
    // Four events of track 0 and two track ends. The stray byte makes no event, and with a length
    // of zero ticks the song has no beat position.
    ASSERT_EQ(events.Count(), 6);
    EXPECT_EQ(events[5]->Mode(), emTrackEnd);
    EXPECT_EQ(p->SkippedBytes(), 1);

    p->Tracks()[0]->SetMute(true);
    // Of the six, two go out while the track is muted: the note-off and the exclusive message. The
    // note-on is held back, and the meta event and track ends are not device messages.
    for (TMidiEventItemStanderd* e : events)
        e->OutData();
    // Sent again without the mute, the same note-on is now the third record, which shows that the
    // mute alone held it back.
    p->Tracks()[0]->SetMute(false);
    events[0]->OutData();

    const std::vector<TMidiRecord> sent = p.Recorder->Records();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Msg, 0x003C80u);  // a muted track still ends its notes
    EXPECT_EQ(sent[1].Kind, TMidiRecord::rkLong);
    EXPECT_EQ(sent[1].Bytes, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0xF7}));
    // Velocity 100 (0x64) is the third byte, key 60 (0x3C) the second and the status 0x90 the
    // lowest.
    EXPECT_EQ(sent[2].Msg, 0x643C90u);
    p->Close();
}
