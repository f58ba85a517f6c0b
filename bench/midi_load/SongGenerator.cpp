#include "SongGenerator.h"

#include <string>

namespace {

class TTrackWriter {
public:
    explicit TTrackWriter(TGeneratedSong& Song) : FSong(Song) {}

    void Delta(uint32_t v)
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
        Delta(static_cast<uint32_t>(data.size()));
        FData.insert(FData.end(), data.begin(), data.end());
        FRunning = 0;
        ++FCount;
    }
    int Count() const { return FCount; }
    std::vector<uint8_t>& Data() { return FData; }

private:
    TGeneratedSong& FSong;
    std::vector<uint8_t> FData;
    uint8_t FRunning = 0;
    int FCount = 0;
};

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

TGeneratedSong GenerateSong(int TotalEvents, int Tracks)
{
    TGeneratedSong song;
    song.Bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, static_cast<uint8_t>(Tracks >> 8),
                  static_cast<uint8_t>(Tracks), 0x01, 0xE0};
    for (int t = 0; t < Tracks; ++t) {
        const int quota = TotalEvents / Tracks + (t < TotalEvents % Tracks ? 1 : 0);
        const uint8_t ch = static_cast<uint8_t>(t & 0x0F);
        TTrackWriter w(song);
        const std::string name = "Track " + std::to_string(t);
        w.Meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end()));
        if (t == 0) {
            w.Meta(0, 0x51, {0x07, 0xA1, 0x20});
            w.Meta(0, 0x58, {4, 2, 24, 8});
        }
        w.Channel(0, 0xC0 | ch, static_cast<uint8_t>((t * 7) & 0x7F));
        w.Channel(0, 0xB0 | ch, 7, 100);
        w.Channel(0, 0xB0 | ch, 10, static_cast<uint8_t>((t * 8) & 0x7F));
        uint32_t step = 0;
        // Leave room for the end of track.
        while (w.Count() < quota - 1) {
            const int left = quota - 1 - w.Count();
            const uint8_t key = static_cast<uint8_t>(36 + (step * 5 + t * 3) % 48);
            if (t == 0 && step % 4096 == 4095) {
                w.Meta(0, 0x51, {0x07, static_cast<uint8_t>(0x80 + step % 64), 0x20});
            } else if (step % 64 == 63) {
                w.Channel(0, 0xE0 | ch, 0, static_cast<uint8_t>(0x30 + step % 32));
            } else if (step % 16 == 15) {
                w.Channel(0, 0xB0 | ch, 11, static_cast<uint8_t>(64 + step % 64));
            } else if (left >= 2) {
                w.Channel(step % 2 == 0 ? 60 : 0, 0x90 | ch, key, static_cast<uint8_t>(64 + step % 50));
                w.Channel(120, 0x90 | ch, key, 0);
            } else {
                w.Channel(0, 0xB0 | ch, 1, static_cast<uint8_t>(step % 128));
            }
            ++step;
        }
        w.Meta(0, 0x2F, {});
        song.Events += w.Count();
        song.Bytes.insert(song.Bytes.end(), {'M', 'T', 'r', 'k'});
        Put32(song.Bytes, static_cast<uint32_t>(w.Data().size()));
        song.Bytes.insert(song.Bytes.end(), w.Data().begin(), w.Data().end());
    }
    return song;
}
