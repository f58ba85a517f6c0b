// SPDX-License-Identifier: MIT
#include "midi/EventLong.h"

#include <string>

#include "midi/EventItems.h"
#include "midi/EventTrack.h"
#include "midi/FileStream.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

namespace {

// One byte as one character of the same code, written as UTF-8.
void AppendByteChar(std::string& s, int b)
{
    const unsigned c = static_cast<unsigned>(b) & 0xFF;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

TMidiEventMode MetaMode(int aType)
{
    switch (aType) {
    case 0x00: return emSequenceNo;
    case 0x01: return emText;
    case 0x02: return emCopyright;
    case 0x03: return emTrackName;
    case 0x04: return emInstrument;
    case 0x05: return emLyric;
    case 0x06: return emMarker;
    case 0x07: return emCuePoint;
    case 0x21: return emPortNo;
    case 0x2F: return emTrackEnd;
    case 0x51: return emTempo;
    case 0x54: return emOffset;
    case 0x58: return emRhythm;
    case 0x59: return emKey;
    default: return emNon;
    }
}

}  // namespace

void TMidiEventItemLong::Assign(const TMidiEventItemStanderd& Source)
{
    if (auto* src = dynamic_cast<const TMidiEventItemLong*>(&Source)) {
        FList.Assign(src->FList);
        FWait = src->FWait;
    }
    TMidiEventItemStanderd::Assign(Source);
}

void TMidiEventItemLong::TakeFrom(TMidiEventItemLong& Source)
{
    TMidiEventItemStanderd::Assign(Source);
    std::swap(FList, Source.FList);
    Source.FList.Clear();
}

bool TMidiEventItemLong::SetData(TMidiFileStream& stm, int aStatus, int aTrack)
{
    TMidiEventItemStanderd::SetData(stm, aStatus, aTrack);
    FList.Add(aStatus);
    bool ends = false;
    if ((aStatus & 0x0F) == 0x0F) {
        const int type = stm.ReadByte();
        FMode = MetaMode(type);
        ends = type == 0x2F;
    } else {
        FMode = emExclusive;
    }
    // The length is not trusted: the bytes are taken one by one, and the
    // list stops growing where the data ends.
    const int length = stm.GetDelt();
    for (int i = 0; i < length; ++i) {
        const int b = stm.ReadByte();
        if (stm.PastEnd())
            break;
        FList.Add(b);
    }
    return ends;
}

void TMidiEventItemLong::OutData()
{
    switch (FMode) {
    case emExclusive:
    case emGMReset:
    case emGSReset:
    case emXGReset:
        break;
    default:
        return;
    }
    // A long event of a status below $80 (a track that began without a
    // status byte) is no message a device understands.
    if (FList.Empty() || FList[0] < 0x80)
        return;
    if (TMidiPlayV* player = Player())
        player->OutLongMsg(FTrack, this);
}

std::string TMidiEventItemLong::DataToStr() const
{
    std::string s;
    s.reserve(static_cast<size_t>(FList.Count()) * 3);
    for (int32_t b : FList) {
        s += MidiHexByte(b);
        s += ' ';
    }
    return s;
}

std::string TMidiEventItemLong::DumpToStr() const
{
    return TMidiEventItemLong::DataToStr();
}

int TMidiEventItemLong::DataBytes(int Start, int Count) const
{
    uint32_t v = 0;
    for (int i = 1; i <= Count; ++i)
        v = (v << 8) | (static_cast<uint32_t>(Byte(Start + i)) & 0xFF);
    return static_cast<int32_t>(v);
}

std::string TMidiEventItemLong::DataText() const
{
    std::string s;
    for (int i = 1; i < FList.Count(); ++i)
        AppendByteChar(s, FList[i]);
    return s;
}

// ---- tempo

std::string TMidiEventItemTempo::DataToStr() const
{
    return "Tempo:" + std::to_string(FTempo);
}

void TMidiEventItemTempo::OutData()
{
    if (TMidiPlayV* player = Player())
        player->DoTempo(FTempo);
}

void TMidiEventItemTempo::DataConvert()
{
    FTempo = DataBytes(0, 3);
    if (TMidiPlayV* player = Player())
        player->Tempos().Add(this);
}

// ---- time signature

std::string TMidiEventItemRhythm::DataToStr() const
{
    // A denominator held at 2^30 is shown as the file wrote it.
    if (Byte(2) >= 30)
        return std::to_string(FBunshi) + "/2^" + std::to_string(Byte(2));
    return std::to_string(FBunshi) + "/" + std::to_string(FBunbo);
}

void TMidiEventItemRhythm::OutData()
{
    if (TMidiPlayV* player = Player())
        player->DoRhythm(this);
}

void TMidiEventItemRhythm::DataConvert()
{
    FBunshi = Byte(1);
    // The denominator is a power of two; exponents past 2^30 are not a
    // time signature and are held at 2^30.
    const int exponent = Byte(2);
    FBunbo = 1 << (exponent < 30 ? exponent : 30);
    FDivision = Byte(3);
    if (TMidiPlayV* player = Player())
        player->Rhythms().Add(this);
}

// ---- beat position

void TMidiEventItemVibrant::OutData()
{
    if (TMidiPlayV* player = Player())
        player->DoVibrant(this);
}

std::string TMidiEventItemVibrant::DataToStr() const
{
    return std::to_string(FVibrant) + "-" + std::to_string(FRhythm);
}

// ---- lyric

void TMidiEventItemLyric::OutData()
{
    if (TMidiPlayV* player = Player())
        player->DoLyric(FLyric);
}

std::string TMidiEventItemLyric::DataToStr() const
{
    return "歌詞:" + FLyric;
}

void TMidiEventItemLyric::DataConvert()
{
    FLyric = DataText();
    if (TMidiPlayV* player = Player())
        player->Lyrics().Add(this);
}

// ---- port

void TMidiEventItemPort::DataConvert()
{
    FPort = Byte(1);
    if (TMidiPlayV* player = Player()) {
        if (TMidiEventItemTrack* track = player->CurrentTrack())
            track->FPort = FPort;
        player->PortConfigs().GrowTo(FPort);
    }
}

// ---- display text and dots

void TMidiEventItemLcdStr::OutData()
{
    if (TMidiPlayV* player = Player()) {
        player->OutLongMsg(FTrack, this);
        player->DoLcdStr(FStr);
    }
}

void TMidiEventItemLcdStr::DataConvert()
{
    // Bytes 8 .. count-3: the checksum and the closing $F7 are not text.
    FStr.clear();
    for (int i = 8; i <= FList.Count() - 3; ++i)
        AppendByteChar(FStr, FList[i]);
}

void TMidiEventItemLcdDot::OutData()
{
    if (TMidiPlayV* player = Player()) {
        player->DoLcdDot(&FDots);
        player->OutLongMsg(FTrack, this);
    }
}

void TMidiEventItemLcdDot::DataConvert()
{
    FSeekNotOut = true;
    FDots.Clear();
    FDots.Reserve(256);
    // 64 bytes from byte 8 on: per 16-byte block five rows, top row in bit 4.
    // A byte the message does not hold counts as no dot.
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            const int b = Byte(8 + (j / 5) * 16 + i);
            FDots.Add((b >> (4 - j % 5)) & 1);
        }
    }
}

// ---- resets

void TMidiEventItemGMReset::PutData()
{
    if (TMidiPlayV* player = Player())
        player->ResetPortConfig(FTrack);
}

void TMidiEventItemGSReset::PutData()
{
    if (TMidiPlayV* player = Player())
        player->ResetPortConfig(FTrack);
}

// ---- track name

std::string TMidiEventItemTrackName::DataToStr() const
{
    return "TrackName:" + FName;
}

void TMidiEventItemTrackName::DataConvert()
{
    FName = DataText();
    TMidiPlayV* player = Player();
    if (player == nullptr)
        return;
    TMidiEventItemTrack* track = player->CurrentTrack();
    if (track != nullptr)
        track->FName = this;
    if (!player->KaraokeMode() || track == nullptr || FList.Count() < 5)
        return;
    // Karaoke names begin with four hexadecimal digits: the third is the
    // port, the fourth the channel.
    int h = 0;
    for (int i = 1; i <= 4; ++i) {
        const int c = FList[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return;
        h = h * 16 + digit;
    }
    track->FKaraokeInfo = true;
    track->FPort = (h >> 4) & 0x0F;
    track->FChannel = h & 0x0F;
    player->PortConfigs().GrowTo(track->FPort);
}

// ---- marker

std::string TMidiEventItemMarker::DataToStr() const
{
    return "Marker:" + FText;
}

void TMidiEventItemMarker::DataConvert()
{
    FText = DataText();
    if (TMidiPlayV* player = Player())
        player->Markers().Add(this);
}
