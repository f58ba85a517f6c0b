// SPDX-License-Identifier: MIT
#include "midi/EventShort.h"

#include "midi/EventItems.h"
#include "midi/EventTrack.h"
#include "midi/FileStream.h"
#include "midi/MidiPlayV.h"

namespace {

// Reads channel messages from the file, packs each into one integer and passes it to the player.
// SetData fills FData and picks the mode; DataConvert may then change the channel, so it has to
// come after. OutData hands the message to the player for output, while the PutData methods hand
// it controller, program or bend values to store. Without a player these steps do nothing.
TMidiEventItemTrack* TrackOf(const TMidiEventItemStanderd& Item)
{
    TMidiPlayV* player = Item.Player();
    if (player == nullptr || Item.FTrack >= player->Tracks().Count())
        return nullptr;
    return player->Tracks().Items(Item.FTrack);
}

}  // namespace

void TMidiEventItemShort::Assign(const TMidiEventItemStanderd& Source)
{
    // A source that is not a channel message supplies just the base fields; FData keeps its old
    // value.
    if (auto* src = dynamic_cast<const TMidiEventItemShort*>(&Source))
        AssignShort(*src);
    else
        TMidiEventItemStanderd::Assign(Source);
}

void TMidiEventItemShort::AssignShort(const TMidiEventItemShort& Source)
{
    FData = Source.FData;
    TMidiEventItemStanderd::Assign(Source);
}

bool TMidiEventItemShort::SetData(TMidiFileStream& stm, int aStatus, int aTrack)
{
    TMidiEventItemStanderd::SetData(stm, aStatus, aTrack);
    int count = 2;
    switch (aStatus & 0xF0) {
    case 0x80: FMode = emNoteOff; break;
    case 0x90: FMode = emNoteOn; break;
    case 0xA0: FMode = emKeyPressure; break;
    case 0xB0: FMode = emCtrlChange; break;
    case 0xC0: FMode = emProgChange; count = 1; break;
    case 0xD0: FMode = emChangePressure; count = 1; break;
    // A status outside $80 to $DF lands here and takes two data bytes.
    default: FMode = emPWheelChange; break;
    }
    const uint32_t data1 = static_cast<uint8_t>(stm.ReadByte());
    const uint32_t data2 = count == 2 ? static_cast<uint8_t>(stm.ReadByte()) : 0;
    // The casts keep each value inside its own eight bits: status $90 with data $3C and $40 gives
    // $403C90.
    FData = data2 << 16 | data1 << 8 | static_cast<uint8_t>(aStatus);
    // A note-on with velocity 0 means note-off in MIDI. Only the mode changes; FData keeps the $9n
    // status.
    if (FMode == emNoteOn && data2 == 0)
        FMode = emNoteOff;
    return false;
}

void TMidiEventItemShort::OutData()
{
    if (TMidiPlayV* player = Player())
        player->OutShortMsg(FTrack, this);
}

void TMidiEventItemShort::DataConvert()
{
    TMidiPlayV* player = Player();
    if (player != nullptr && player->KaraokeMode()) {
        const TMidiEventItemTrack* track = TrackOf(*this);
        // The channel from the track's name replaces the low four bits: with FChannel 5, $403C90
        // becomes $403C95. The name has to be converted before the track's messages, or they keep
        // the channel from the file.
        if (track != nullptr && track->FKaraokeInfo)
            FData = (FData & ~uint32_t{0x0F}) | static_cast<uint32_t>(track->FChannel & 0x0F);
    }
}

std::string TMidiEventItemShort::DataToStr() const
{
    return MidiHexByte(static_cast<int>(FData & 0xFF)) + ' ' + MidiHexByte(static_cast<int>((FData >> 8) & 0xFF)) +
           ' ' + MidiHexByte(static_cast<int>((FData >> 16) & 0xFF));
}

std::string TMidiEventItemShort::DumpToStr() const
{
    std::string s = MidiHexByte(Tbl(0)) + ' ';
    // Count() leaves out the unused third byte of a program change or channel pressure, which
    // DataToStr prints as zero.
    for (int i = 1; i <= Count(); ++i)
        s += MidiHexByte(Tbl(i)) + ' ';
    return s;
}

void TMidiEventItemNoteOn::OutData()
{
    const TMidiEventItemTrack* track = TrackOf(*this);
    // Muting holds back note-ons alone; note-offs still go out, so notes already sounding can end.
    if (track != nullptr && track->Mute())
        return;
    TMidiEventItemShort::OutData();
}

void TMidiEventItemNoteOn::DataConvert()
{
    TMidiEventItemShort::DataConvert();
    FSeekNotOut = true;
}

void TMidiEventItemNoteOff::OutData()
{
    TMidiEventItemShort::OutData();
}

void TMidiEventItemNoteOff::DataConvert()
{
    TMidiEventItemShort::DataConvert();
    FSeekNotOut = true;
}

void TMidiEventItemCtrlChange::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StoreCtrlChange(FTrack, Tbl(0), Tbl(1), Tbl(2));
}

void TMidiEventItemProgramChange::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StoreProgram(FTrack, Tbl(0), Tbl(1));
}

void TMidiEventItemPitchBend::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StorePitchBend(FTrack, Tbl(0), Tbl(1), Tbl(2));
}
