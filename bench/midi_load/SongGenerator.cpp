// SPDX-License-Identifier: MIT
#include "SongGenerator.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Builds one track's bytes apart from the song, because a track chunk's length precedes its data.
// Channel and tempo events are entered in the song's totals as they are written, but the bytes and
// the event count join it only in AppendTrack, so each writer has to be appended exactly once.
class TTrackWriter {
public:
    explicit TTrackWriter(TGeneratedSong& Song) : FSong(Song) {}

    // Moves the track's clock as well; Vlq alone also writes lengths, which must not move it.
    void Delta(uint32_t v)
    {
        FTick += v;
        Vlq(v);
    }
    // Splits off seven bits at a time from the low end and writes the groups in reverse, with the
    // top bit on all but the last: 480 gives 0x60 and 3, written as 0x83 0x60. The do loop lets 0
    // still produce one byte.
    void Vlq(uint32_t v)
    {
        uint8_t d[5];
        int n = 0;
        do {
            d[n++] = static_cast<uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n > 0) {
            --n;
            FData.push_back(static_cast<uint8_t>(d[n] | (n > 0 ? 0x80 : 0)));
        }
    }
    void Channel(uint32_t delta, uint8_t status, uint8_t d1, int d2 = -1)
    {
        Delta(delta);
        // Running status: a status equal to the previous one is left out. A negative d2 marks a
        // message with one data byte.
        if (status != FRunning)
            FData.push_back(status);
        FRunning = status;
        FData.push_back(d1);
        if (d2 >= 0)
            FData.push_back(static_cast<uint8_t>(d2));
        ++FCount;
        ++FSong.ChannelEvents;
    }
    void Meta(uint32_t delta, uint8_t type, const std::vector<uint8_t>& data)
    {
        Delta(delta);
        FData.push_back(0xFF);
        FData.push_back(type);
        Vlq(static_cast<uint32_t>(data.size()));
        FData.insert(FData.end(), data.begin(), data.end());
        // A meta event ends running status, so the next channel message must spell out its status
        // again.
        FRunning = 0;
        ++FCount;
    }
    void Tempo(uint32_t delta, uint32_t us)
    {
        Meta(delta, 0x51, {static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
        // Recorded after Meta, which has already moved FTick to this event.
        FSong.Tempos.push_back({FTick, us});
    }
    int Count() const { return FCount; }
    uint32_t Tick() const { return FTick; }
    std::vector<uint8_t>& Data() { return FData; }

private:
    TGeneratedSong& FSong;
    uint32_t FTick = 0;
    std::vector<uint8_t> FData;
    uint8_t FRunning = 0;
    int FCount = 0;
};

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An even amount on top of 300001 keeps the result odd, between 300001 and 699999, which fits the
// event's three bytes. k = 1 gives 300001 + 2 * 7919 = 315839. 7919 shares no factor with 200000,
// so k from 0 to 199999 never repeats a tempo.
uint32_t OddTempo(uint32_t k)
{
    return 300001 + 2 * (k * 7919 % 200000);
}

TGeneratedSong NewSong(int Tracks)
{
    TGeneratedSong song;
    song.Bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, static_cast<uint8_t>(Tracks >> 8),
                  static_cast<uint8_t>(Tracks), 0x01, 0xE0};
    return song;
}

void Name(TTrackWriter& w, int Track)
{
    const std::string name = "Track " + std::to_string(Track);
    w.Meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end()));
}

// Notes, controllers and pitch bends on one channel until the track holds
// Quota events with its end; with TempoEvery, a tempo change every that many steps.
void WriteChannelTrack(TTrackWriter& w, int Quota, uint8_t Channel, uint32_t TempoEvery)
{
    w.Channel(0, 0xC0 | Channel, static_cast<uint8_t>((Channel * 7) & 0x7F));
    w.Channel(0, 0xB0 | Channel, 7, 100);
    w.Channel(0, 0xB0 | Channel, 10, static_cast<uint8_t>((Channel * 8) & 0x7F));
    uint32_t step = 0;
    // Leave room for the end of track.
    while (w.Count() < Quota - 1) {
        const int left = Quota - 1 - w.Count();
        const uint8_t key = static_cast<uint8_t>(36 + (step * 5 + Channel * 3u) % 48);
        // Tested first, so a tempo change replaces whatever the step would have held. With
        // TempoEvery 4096 the first one falls on step 4095, which would otherwise be a pitch bend.
        if (TempoEvery > 0 && step % TempoEvery == TempoEvery - 1) {
            w.Tempo(0, OddTempo(step / TempoEvery));
        } else if (step % 64 == 63) {
            w.Channel(0, 0xE0 | Channel, 0, static_cast<uint8_t>(0x30 + step % 32));
        } else if (step % 16 == 15) {
            w.Channel(0, 0xB0 | Channel, 11, static_cast<uint8_t>(64 + step % 64));
        } else if (left >= 2) {
            // A note costs two events. Its end is a note-on with velocity 0, so the status byte
            // stays the same and running status carries on.
            w.Channel(step % 2 == 0 ? 60 : 0, 0x90 | Channel, key, static_cast<uint8_t>(64 + step % 50));
            w.Channel(120, 0x90 | Channel, key, 0);
        } else {
            // One place is left, too few for a note; a single controller fills it so that the
            // count meets the quota exactly.
            w.Channel(0, 0xB0 | Channel, 1, static_cast<uint8_t>(step % 128));
        }
        ++step;
    }
}

void AppendTrack(TGeneratedSong& Song, TTrackWriter& w)
{
    // The end of track goes in before the size and the count are taken, as both must include it.
    w.Meta(0, 0x2F, {});
    Song.Events += w.Count();
    Song.Bytes.insert(Song.Bytes.end(), {'M', 'T', 'r', 'k'});
    Put32(Song.Bytes, static_cast<uint32_t>(w.Data().size()));
    Song.Bytes.insert(Song.Bytes.end(), w.Data().begin(), w.Data().end());
}

int Share(int Total, int Parts, int Part)
{
    // The first Total % Parts parts take one extra: 10 over 4 gives 3, 3, 2, 2, which adds up to
    // Total again.
    return Total / Parts + (Part < Total % Parts ? 1 : 0);
}

}  // namespace

TGeneratedSong GenerateSong(int TotalEvents, int Tracks, int TempoEvery)
{
    TGeneratedSong song = NewSong(Tracks);
    for (int t = 0; t < Tracks; ++t) {
        TTrackWriter w(song);
        Name(w, t);
        if (t == 0) {
            w.Tempo(0, 500000);
            w.Meta(0, 0x58, {4, 2, 24, 8});
        }
        // The quota includes the events already written above. The total is exact only if each
        // share covers the fixed ones: 7 in the first track, 5 in the others, end included. Tracks
        // beyond 16 reuse the channels.
        WriteChannelTrack(w, Share(TotalEvents, Tracks, t), static_cast<uint8_t>(t & 0x0F),
                          t == 0 ? static_cast<uint32_t>(TempoEvery) : 0);
        AppendTrack(song, w);
    }
    return song;
}

TGeneratedSong GenerateConductedSong(int TotalEvents, int Tracks, int TempoChanges)
{
    TGeneratedSong song = NewSong(Tracks);
    const int conducting = TempoChanges + 4;  // name, time signature, first tempo, changes, end
    // The players are written first because the conductor's changes are spaced by the longest
    // track's length. They wait here so that the conductor can still be the first track in the
    // file.
    std::vector<std::unique_ptr<TTrackWriter>> players;
    uint32_t length = 0;
    for (int t = 1; t < Tracks; ++t) {
        players.push_back(std::make_unique<TTrackWriter>(song));
        TTrackWriter& w = *players.back();
        Name(w, t);
        WriteChannelTrack(w, Share(TotalEvents - conducting, Tracks - 1, t - 1), static_cast<uint8_t>((t - 1) & 0x0F), 0);
        length = std::max(length, w.Tick());
    }
    TTrackWriter conductor(song);
    Name(conductor, 0);
    conductor.Meta(0, 0x58, {4, 2, 24, 8});
    conductor.Tempo(0, 500000);
    for (int k = 1; k <= TempoChanges; ++k) {
        // The product is taken in 64 bits since length * k can exceed 32. A length of 96000 with 3
        // changes puts them at 24000, 48000 and 72000. These never decrease, so the delta from the
        // conductor's own tick cannot go negative.
        const uint64_t at = uint64_t{length} * static_cast<uint64_t>(k) / static_cast<uint64_t>(TempoChanges + 1);
        conductor.Tempo(static_cast<uint32_t>(at) - conductor.Tick(), OddTempo(static_cast<uint32_t>(k)));
    }
    AppendTrack(song, conductor);
    for (auto& w : players)
        AppendTrack(song, *w);
    return song;
}

