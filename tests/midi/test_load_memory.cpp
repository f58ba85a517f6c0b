// SPDX-License-Identifier: MIT
// Memory a load takes is bounded by the file's size: files whose numbers ask
// for far more than their bytes carry are refused with a clear error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SmfBytes.h"
#include "midi/Events.h"
#include "midi/FileStream.h"
#include "midi/LoadBudget.h"

namespace {

// One track at division 1 (a quarter note a tick): Notes notes under running
// status at tick 0, then one delta of Beats quarter notes to the end of track.
Bytes LongDelta(int Notes, uint32_t Beats)
{
    Bytes events = Note(0, 60);
    for (int i = 1; i < Notes; ++i)
        events.insert(events.end(), {0x00, 0x3C, 0x40});
    return Song(1, {Cat({events, EndOfTrack(Beats)})});
}

// Count display-dots messages of ten bytes each: every one is turned into
// 256 dots.
Bytes DisplayDots(int Count)
{
    const Bytes dots{0x00, 0xF0, 0x07, 0x41, 0x10, 0x45, 0x12, 0x10, 0x01, 0x00};
    Bytes events;
    for (int i = 0; i < Count; ++i)
        events.insert(events.end(), dots.begin(), dots.end());
    return Song(480, {Cat({events, EndOfTrack()})});
}

// Program changes under running status: two bytes an event, the densest a
// file can give.
Bytes ProgramChanges(int Count)
{
    Bytes events{0x00, 0xC0, 0x05};
    for (int i = 1; i < Count; ++i)
        events.insert(events.end(), {0x00, static_cast<uint8_t>(i % 128)});
    return Song(480, {Cat({events, EndOfTrack()})});
}

struct CraftedFile {
    const char* What;
    Bytes Data;
    const char* Message;  // part of the error; nullptr: the file loads
};

std::vector<CraftedFile> CraftedFiles()
{
    return {
        // The grid a song of few events was allowed before (262,144 quarter
        // notes beyond 16 a note) took 30 MB for one note, and a million
        // notes could ask for 1.7 GB.
        {"a note, then 262,144 quarter notes", LongDelta(1, 262144), "too long for its division (262144 quarter notes)"},
        {"100,000 notes, then 1,862,144 quarter notes", LongDelta(100000, 1862144), "too long for its division"},
        {"40,000 display-dots messages", DisplayDots(40000), "more memory than a file of its size may take"},
        {"100,000 notes, then 100,000 quarter notes", LongDelta(100000, 100000), nullptr},
        {"1,000 display-dots messages", DisplayDots(1000), nullptr},
        {"1,000,000 program changes of two bytes", ProgramChanges(1000000), nullptr},
    };
}

long ProcStatusKb(const char* Field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(Field, 0) == 0)
            return std::atol(line.c_str() + std::char_traits<char>::length(Field));
    return -1;
}

// Sets the process's peak resident size back to what it holds now.
bool ResetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

TEST(LoadMemory, AFileThatAsksForMoreThanItsSizeAllowsIsRefusedAndTheNextFileLoads)
{
    const Bytes normal = Song(480, {Cat({Tempo(0, 400000), Note(0, 60), EndOfTrack(960)})});
    for (const CraftedFile& c : CraftedFiles()) {
        if (c.Message == nullptr)
            continue;
        RecordedPlayer p;
        ASSERT_TRUE(p.Load(normal));
        TempMidiFile file(c.Data);
        try {
            p->LoadFromFile(file.Path());
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EMidiFileError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(file.Path() + ": ", 0), 0u) << c.What << ": " << what;
            EXPECT_NE(what.find(c.Message), std::string::npos) << c.What << ": " << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.What;
        }
        EXPECT_EQ(p->Events().Count(), 0) << c.What;
        EXPECT_EQ(p->Vibrants().Count(), 0) << c.What;
        EXPECT_EQ(p->Tracks().Count(), 0) << c.What;
        ASSERT_TRUE(p.Load(normal)) << c.What;
        EXPECT_EQ(p->Vibrants().Count(), 2) << c.What;
        EXPECT_EQ(p->MsLast(), 800) << c.What;
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The sanitizers keep memory of their own for every block: the peak means nothing there.
TEST(LoadMemoryDeathTest, ThePeakOfAnyLoadStaysUnder64BytesAFileBytePlus16MB)
{
    if (!ResetPeak())
        GTEST_SKIP() << "the peak resident size cannot be reset here (/proc/self/clear_refs)";
    for (const CraftedFile& c : CraftedFiles()) {
        TempMidiFile file(c.Data);
        const auto loadAndMeasure = [&] {
            RecordedPlayer p;
            ResetPeak();
            const long before = ProcStatusKb("VmHWM:");
            bool loaded = false;
            try {
                loaded = p->LoadFromFile(file.Path());
            } catch (const EMidiFileError&) {
            }
            const long peak = (ProcStatusKb("VmHWM:") - before) * 1024;
            const long limit = static_cast<long>(TMidiLoadBudget::BaseBytes + TMidiLoadBudget::BytesPerFileByte * c.Data.size());
            std::fprintf(stderr, "peak %ld bytes, limit %ld, %s\n", peak, limit, loaded ? "loaded" : "refused");
            std::_Exit(before > 0 && peak <= limit && loaded == (c.Message == nullptr) ? 0 : 1);
        };
        EXPECT_EXIT(loadAndMeasure(), testing::ExitedWithCode(0), "") << c.What;
    }
}
#endif
