#include "midi/EventShort.h"

#include "midi/EventItems.h"
#include "midi/EventTrack.h"
#include "midi/FileStream.h"
#include "midi/MidiPlayV.h"

namespace {

TMidiEventItemTrack* TrackOf(const TMidiEventItemStanderd& Item)
{
    TMidiPlayV* player = Item.Player();
    if (player == nullptr || Item.FTrack < 0 || Item.FTrack >= player->Tracks().Count())
        return nullptr;
    return player->Tracks().Items(Item.FTrack);
}

}  // namespace

void TMidiEventItemShort::Assign(const TMidiEventItemStanderd& Source)
{
    if (auto* src = dynamic_cast<const TMidiEventItemShort*>(&Source))
        AssignShort(*src);
    else
        TMidiEventItemStanderd::Assign(Source);
}

void TMidiEventItemShort::AssignShort(const TMidiEventItemShort& Source)
{
    FTbl[0] = Source.FTbl[0];
    FTbl[1] = Source.FTbl[1];
    FTbl[2] = Source.FTbl[2];
    FChannel = Source.FChannel;
    FData = Source.FData;
    FCount = Source.FCount;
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
    default: FMode = emPWheelChange; break;
    }
    FTbl[0] = static_cast<uint8_t>(aStatus);
    FTbl[1] = static_cast<uint8_t>(stm.ReadByte());
    FTbl[2] = count == 2 ? static_cast<uint8_t>(stm.ReadByte()) : 0;
    FCount = static_cast<uint8_t>(count);
    if (FMode == emNoteOn && FTbl[2] == 0)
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
        if (track != nullptr && track->FKaraokeInfo)
            FTbl[0] = static_cast<uint8_t>((FTbl[0] & 0xF0) + (track->FChannel & 0x0F));
    }
    FChannel = FTbl[0] & 0x0F;
    FData = static_cast<uint32_t>(FTbl[2]) << 16 | static_cast<uint32_t>(FTbl[1]) << 8 | FTbl[0];
}

std::string TMidiEventItemShort::DataToStr() const
{
    return MidiHexByte(static_cast<int>(FData & 0xFF)) + ' ' + MidiHexByte(static_cast<int>((FData >> 8) & 0xFF)) +
           ' ' + MidiHexByte(static_cast<int>((FData >> 16) & 0xFF));
}

std::string TMidiEventItemShort::DumpToStr() const
{
    std::string s = MidiHexByte(FTbl[0]) + ' ';
    for (int i = 1; i <= FCount; ++i)
        s += MidiHexByte(FTbl[i]) + ' ';
    return s;
}

void TMidiEventItemNoteOn::OutData()
{
    const TMidiEventItemTrack* track = TrackOf(*this);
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

bool TMidiEventItemCtrlChange::SetData(TMidiFileStream& stm, int aStatus, int aTrack)
{
    const bool result = TMidiEventItemShort::SetData(stm, aStatus, aTrack);
    FCtrlNo = FTbl[1];
    FCtrlData = FTbl[2];
    return result;
}

void TMidiEventItemCtrlChange::AssignShort(const TMidiEventItemShort& Source)
{
    TMidiEventItemShort::AssignShort(Source);
    FCtrlNo = FTbl[1];
    FCtrlData = FTbl[2];
}

void TMidiEventItemCtrlChange::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StoreCtrlChange(FTrack, FTbl[0], FTbl[1], FTbl[2]);
}

bool TMidiEventItemProgramChange::SetData(TMidiFileStream& stm, int aStatus, int aTrack)
{
    const bool result = TMidiEventItemShort::SetData(stm, aStatus, aTrack);
    FProgramNo = FTbl[1];
    return result;
}

void TMidiEventItemProgramChange::AssignShort(const TMidiEventItemShort& Source)
{
    TMidiEventItemShort::AssignShort(Source);
    FProgramNo = FTbl[1];
}

void TMidiEventItemProgramChange::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StoreProgram(FTrack, FTbl[0], FTbl[1]);
}

bool TMidiEventItemPitchBend::SetData(TMidiFileStream& stm, int aStatus, int aTrack)
{
    const bool result = TMidiEventItemShort::SetData(stm, aStatus, aTrack);
    FMsb = FTbl[1];
    FLsb = FTbl[2];
    return result;
}

void TMidiEventItemPitchBend::AssignShort(const TMidiEventItemShort& Source)
{
    TMidiEventItemShort::AssignShort(Source);
    FMsb = FTbl[1];
    FLsb = FTbl[2];
}

void TMidiEventItemPitchBend::PutData()
{
    if (TMidiPlayV* player = Player())
        player->StorePitchBend(FTrack, FTbl[0], FTbl[1], FTbl[2]);
}
