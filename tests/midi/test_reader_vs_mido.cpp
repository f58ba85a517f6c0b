// SPDX-License-Identifier: MIT
// Damaged files read by our reader and by a reference reader (mido): every
// note the reference finds, we find, at the same tick. The files hold only
// damage the reference survives (it gives up on some that we read through).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SmfBytes.h"
#include "midi/Events.h"

namespace {

// "track tick channel key velocity" of every note-on, in track and file order.
using NoteLines = std::vector<std::string>;

// Takes the tracks and their items in stored order without sorting, since the result is compared
// line by line with the reference.
NoteLines OurNotes(TMidiPlayV& p)
{
    NoteLines out;
    for (int t = 0; t < p.Tracks().Count(); ++t)
        for (TMidiEventItemStanderd* e : p.Tracks()[t]->Items())
            if (e->Mode() == emNoteOn) {
                // The cast is unchecked: it relies on emNoteOn items being TMidiEventItemShort.
                const auto* n = static_cast<const TMidiEventItemShort*>(e);
                std::ostringstream line;
                line << t << " " << n->Delta() << " " << n->Channel() << " " << n->Tbl(1) << " " << n->Tbl(2);
                out.push_back(line.str());
            }
    return out;
}

// Runs the reference script in a shell and returns its output lines. Standard error is merged in,
// so after a failure the lines hold the error text that the caller prints. Ok is false when the
// pipe cannot be opened or the script ends with a nonzero status.
NoteLines MidoNotes(const std::string& Path, bool& Ok)
{
    const std::string cmd = std::string(QM_PYTHON) + " " + QM_MIDO_NOTES + " " + Path + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    NoteLines out;
    Ok = pipe != nullptr;
    if (!Ok)
        return out;
    char buf[256];
    std::string line;
    while (std::fgets(buf, sizeof buf, pipe.get()) != nullptr) {
        line = buf;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        out.push_back(line);
    }
    // release() takes the pipe from the unique_ptr, so it is closed only once and the exit status,
    // which the deleter would discard, can be read.
    Ok = pclose(pipe.release()) == 0;
    return out;
}

// Channel comes before key here, the reverse of Note.
Bytes On(uint32_t Delta, int Channel, int Key) { return Note(Delta, Key, 100, Channel); }
// A note-on under running status: the key and velocity alone.
Bytes Rs(uint32_t Delta, int Key) { return Cat({Vlq(Delta), {static_cast<uint8_t>(Key), 90}}); }

struct MidoCase {
    const char* What;
    Bytes File;
};

}  // namespace

TEST(ReaderVsMido, DamagedFilesGiveTheSameNotes)
{
    const Bytes text = Meta(0, 0x01, "verse");
    // Delta 0, status F0, length 4, then four bytes of which the last is the closing F7.
    const Bytes sysex = {0x00, 0xF0, 0x04, 0x7E, 0x7F, 0x09, 0xF7};
    // The stray messages differ in length: F1 and F3 have one data byte, F2 two, F6 and the
    // real-time ones none. A wrong length would shift all that follows. Their delta times count
    // too: in the second case F2 comes 16 ticks after the note at 48, so the next note falls at
    // 64.
    const MidoCase cases[] = {
        {"running status across meta events",
         Song(96, {Cat({On(0, 0, 60), Rs(48, 62), text, Rs(48, 64), Meta(0, 0x06, "m"), Rs(0, 65), EndOfTrack(48)})})},
        {"stray system common and real-time messages",
         Song(96, {Cat({On(0, 1, 60), {0x00, 0xF1, 0x21}, On(48, 1, 62), {0x10, 0xF2, 0x01, 0x02}, On(0, 1, 64),
                        {0x00, 0xF3, 0x03}, {0x00, 0xF6}, On(48, 1, 65), {0x00, 0xF8, 0x00, 0xFA, 0x00, 0xFB},
                        On(12, 1, 67), {0x00, 0xFC, 0x05, 0xFE}, On(0, 1, 69), EndOfTrack()})})},
        {"system exclusive between notes",
         Song(96, {Cat({On(0, 2, 60), sysex, On(48, 2, 62), Rs(48, 64), sysex, On(0, 2, 65), EndOfTrack()})})},
        {"every fault at once, in two tracks",
         Song(480, {Cat({Tempo(0, 400000), On(0, 0, 48), text, Rs(240, 50), {0x00, 0xF8}, On(0, 0, 52),
                         {0x05, 0xF2, 0x00, 0x01}, On(0, 0, 53), EndOfTrack(480)}),
                    Cat({sysex, On(0, 9, 36), Meta(0, 0x05, "la"), Rs(120, 38), {0x00, 0xF1, 0x7F}, On(0, 9, 42),
                         text, Rs(120, 46), sysex, {0x00, 0xFE}, On(0, 9, 49), EndOfTrack()})})},
    };
    for (const MidoCase& c : cases) {
        SCOPED_TRACE(c.What);
        TempMidiFile file(c.File);
        bool ok = false;
        const NoteLines reference = MidoNotes(file.Path(), ok);
        ASSERT_TRUE(ok) << "mido (Debian's python3-mido) could not read the file:\n"
                        << testing::PrintToString(reference);
        // Without this, two empty lists would compare equal and the case would prove nothing.
        ASSERT_FALSE(reference.empty());
        RecordedPlayer p;
        ASSERT_TRUE(p.Load(c.File));
        EXPECT_EQ(OurNotes(*p.Player), reference);
    }
}
