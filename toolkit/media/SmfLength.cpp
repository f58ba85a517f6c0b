/*
 * Works out a MIDI file's playing time without building a list of its events. smfLengthMs checks
 * the header and steps from chunk to chunk, and readTrack walks each track through a bounded
 * Reader, adding up delta times. The tracks share one map of tempo changes, so time is computed
 * only once all of them are read. Malformed data met on the way ends the whole reading with no
 * result.
 */
#include "toolkit/media/SmfLength.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tk::media {
namespace {

// A cursor over b_ that keeps pos_ at or below end_; a read that would pass end_ returns false.
class Reader {
public:
    Reader(std::span<const std::uint8_t> b, std::size_t pos, std::size_t end) : b_(b), pos_(pos), end_(end) {}
    bool atEnd() const { return pos_ >= end_; }
    bool byte(std::uint8_t& v) {
        if (pos_ >= end_) return false;
        v = b_[pos_++];
        return true;
    }
    bool peek(std::uint8_t& v) const {
        if (pos_ >= end_) return false;
        v = b_[pos_];
        return true;
    }
    bool skip(std::uint64_t n) {
        // Comparing with what is left, rather than adding n to pos_, can't overflow on a huge
        // length.
        if (n > end_ - pos_) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool varLen(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t c;
            if (!byte(c)) return false;
            // Seven bits per byte, high bit set while more follow: 0x81 0x48 gives (1 << 7) | 0x48
            // = 200.
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;  // more than four bytes
    }
    std::size_t pos() const { return pos_; }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_, end_;
};

// Big-endian read without a bounds check: the caller makes sure that four bytes exist at the
// offset.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

// Walks one track; records its tempo changes and returns its length in ticks.
bool readTrack(Reader r, std::uint64_t& lengthTicks, std::map<std::uint64_t, std::uint32_t>& tempos) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!r.atEnd()) {
        std::uint32_t delta;
        if (!r.varLen(delta)) return false;
        tick += delta;
        std::uint8_t status;
        if (!r.peek(status)) return false;
        // A byte without the high bit is already the first data byte, so it is only peeked at and
        // left for the skip below. After 90 3C 40, the event 00 3C 00 reuses status 0x90.
        if (status & 0x80) {
            r.byte(status);
        } else {
            if (!running) return false;  // running status without a status before it
            status = running;
        }
        if (status == 0xFF) {
            std::uint8_t type;
            std::uint32_t len;
            if (!r.byte(type) || !r.varLen(len)) return false;
            if (type == 0x51 && len == 3) {
                std::uint8_t a, b, c;
                if (!r.byte(a) || !r.byte(b) || !r.byte(c)) return false;
                // Keyed by absolute tick, so changes from different tracks merge in time order; at
                // the same tick the one read last wins.
                tempos[tick] = (static_cast<std::uint32_t>(a) << 16) | (b << 8) | c;
            } else if (!r.skip(len)) {
                return false;
            }
            if (type == 0x2F) break;  // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t len;
            if (!r.varLen(len) || !r.skip(len)) return false;
        } else if (status >= 0xF0) {
            return false;  // system common/real-time messages do not belong in a file
        } else {
            running = status;
            const int kind = status & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two.
            const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (!r.skip(static_cast<std::uint64_t>(dataBytes))) return false;
        }
    }
    lengthTicks = tick;
    return true;
}

}  // namespace

std::optional<double> smfLengthMs(std::span<const std::uint8_t> b) {
    if (b.size() < 14 || b[0] != 'M' || b[1] != 'T' || b[2] != 'h' || b[3] != 'd') return std::nullopt;
    const std::uint32_t headerLen = be32(b, 4);
    // The first test keeps the three fields read below inside the header; the second keeps the
    // first chunk's position within the data.
    if (headerLen < 6 || headerLen > b.size() - 8) return std::nullopt;
    const int format = (b[8] << 8) | b[9];
    const int tracks = (b[10] << 8) | b[11];
    const int division = (b[12] << 8) | b[13];
    if (format > 2 || tracks == 0 || division == 0) return std::nullopt;

    std::map<std::uint64_t, std::uint32_t> tempos;
    std::uint64_t lastTick = 0;
    std::size_t pos = 8 + headerLen;
    int found = 0;
    while (found < tracks && pos + 8 <= b.size()) {
        const std::uint32_t len = be32(b, pos + 4);
        const bool isTrack = b[pos] == 'M' && b[pos + 1] == 'T' && b[pos + 2] == 'r' && b[pos + 3] == 'k';
        // The loop condition guarantees pos + 8 <= b.size(), so the subtraction can't wrap. Chunks
        // of other kinds must fit too, and are then stepped over.
        if (len > b.size() - pos - 8) return std::nullopt;  // truncated chunk
        if (isTrack) {
            std::uint64_t ticks = 0;
            if (!readTrack(Reader(b, pos + 8, pos + 8 + len), ticks, tempos)) return std::nullopt;
            lastTick = std::max(lastTick, ticks);
            ++found;
        }
        pos += 8 + static_cast<std::size_t>(len);
    }
    if (found == 0) return std::nullopt;

    if (division & 0x8000) {
        // SMPTE: frames per second times ticks per frame.
        const int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) return std::nullopt;
        return static_cast<double>(lastTick) * 1000.0 / (static_cast<double>(fps) * perFrame);
    }
    double ms = 0;
    std::uint64_t at = 0;
    // Until the first tempo change a quarter note lasts 500000 microseconds, the standard's
    // default.
    double usPerQuarter = 500000;
    for (const auto& [tick, tempo] : tempos) {
        if (tick >= lastTick) break;
        // Each stretch is timed at the tempo in force before the change. With division 480, 960
        // ticks at 500000 take 1000 ms; if the tempo then becomes 250000, the next 960 take 500
        // ms.
        ms += static_cast<double>(tick - at) * usPerQuarter / 1000.0 / division;
        at = tick;
        usPerQuarter = tempo;
    }
    ms += static_cast<double>(lastTick - at) * usPerQuarter / 1000.0 / division;
    return ms;
}

}  // namespace tk::media
