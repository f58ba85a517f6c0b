// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SmfBytes.h"
#include "tools/qmidi/Dump.h"

namespace {

// Runs QmidiDump on small songs written to temporary files and checks the exit code and the two
// text streams it fills. A readable file gives 0, with header lines and event rows in the first
// stream; one that cannot be read gives 1, an empty first stream and a single error line.
// CountLines counts line breaks, so a message without a closing one would count as no line.
int CountLines(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

}  // namespace

TEST(QmidiDump, PrintsTheHeaderThenEveryEvent)
{
    // The note stands at tick 480, one quarter note at 500000 microseconds, so its row must show
    // 480 and 500 ms. The beat 0-1 falls on the same tick.
    TempMidiFile file(Song(480, {Cat({Meta(0, 0x03, "Intro"), Tempo(0, 500000), Note(480, 60), EndOfTrack(480)})}));
    std::ostringstream out, err;
    EXPECT_EQ(QmidiDump(file.Path(), out, err), 0);
    const std::string text = out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(text.find("Format: 0\n"), std::string::npos);
    EXPECT_NE(text.find("Tracks: 1 in the header, 1 read\n"), std::string::npos);
    EXPECT_NE(text.find("Division: 480"), std::string::npos);
    EXPECT_NE(text.find("Title: Intro\n"), std::string::npos);
    EXPECT_NE(text.find("       480        500     0  NoteOn         90 3C 64\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Tempo          Tempo:500000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("       480        500     -  Beat           0-1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TrackEnd       FF \n"), std::string::npos) << text;
}

TEST(QmidiDump, AFileThatCannotBeReadIsOneLineAndExitCodeOne)
{
    // Three ways to be unreadable: no MThd at the start, a division of 0, and a header that
    // announces no track.
    for (const Bytes& data : {Bytes{'n', 'o', 'p', 'e'}, Header(0, 1, 0), Header(0, 0, 96)}) {
        TempMidiFile file(data);
        std::ostringstream out, err;
        EXPECT_EQ(QmidiDump(file.Path(), out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(CountLines(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find(file.Path()), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    EXPECT_EQ(QmidiDump("/nonexistent/qm/x.mid", out, err), 1);
    EXPECT_EQ(CountLines(err.str()), 1);
}

TEST(QmidiDump, AMalformedTimeSignatureShowsItsRawDenominator)
{
    // The denominator is 2 to the power of a byte; from 30 on the reader
    // holds it at 2^30, and the dump shows the power the file wrote.
    for (const auto& [exponent, shown] : std::vector<std::pair<int, std::string>>{
             {2, "Rhythm         4/4\n"}, {29, "Rhythm         4/536870912\n"}, {30, "Rhythm         4/2^30\n"},
             {255, "Rhythm         4/2^255\n"}}) {
        // Exponent 29 is still written out as 536870912, which is 2^29; 30 is the first one shown
        // as a power.
        TempMidiFile file(Song(480, {Cat({TimeSig(0, 4, exponent), Note(0, 60), EndOfTrack(480)})}));
        std::ostringstream out, err;
        ASSERT_EQ(QmidiDump(file.Path(), out, err), 0);
        EXPECT_NE(out.str().find(shown), std::string::npos) << out.str();
    }
}
