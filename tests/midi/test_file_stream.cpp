// SPDX-License-Identifier: MIT
#include "midi/FileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs TMidiFileStream over short byte vectors and checks both the decoded values and the state
// left behind: position, remaining count and past-end flag. Reads consume bytes in order, so later
// expectations in a test depend on the earlier ones. The write test fills the stream itself and
// rewinds before reading back.
struct VlqCase {
    std::vector<uint8_t> Data;
    int Value;
    size_t Used;
    bool PastEnd;
};

TEST(FileStream, VariableLengthQuantities)
{
    // Each byte carries seven bits and a set high bit means another follows: 0x81 0x00 gives (1 <<
    // 7) | 0 = 128. The 0x55 after 0x7F must stay unread.
    const VlqCase cases[] = {
        {{0x00}, 0, 1, false},
        {{0x7F, 0x55}, 127, 1, false},
        {{0x81, 0x00}, 128, 2, false},
        {{0xFF, 0x7F}, 16383, 2, false},
        {{0x81, 0x80, 0x80, 0x00}, 0x200000, 4, false},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4, false},
        {{0x81, 0x82}, (1 << 7) | 2, 2, true},  // runs off the end: stops there
        {{}, 0, 0, true},
    };
    for (const VlqCase& c : cases) {
        TMidiFileStream stm(c.Data);
        EXPECT_EQ(stm.GetDelt(), c.Value);
        EXPECT_EQ(stm.Position(), c.Used);
        EXPECT_EQ(stm.PastEnd(), c.PastEnd);
    }
}

TEST(FileStream, ReadsPastTheEndDeliverZeroAndStillCount)
{
    TMidiFileStream stm(std::vector<uint8_t>{0x12, 0x34});
    stm.SetCount(3);
    // The two missing bytes come in as zeros at the low end, and each still lowers the count: 3 -
    // 4 = -1.
    EXPECT_EQ(stm.GetInt(4), 0x12340000);
    EXPECT_TRUE(stm.PastEnd());
    EXPECT_EQ(stm.FCnt, -1);
    EXPECT_TRUE(stm.CheckCount());
    EXPECT_EQ(stm.Position(), 2u);
    EXPECT_EQ(stm.GetStr(4), "");
}

TEST(FileStream, BackBufGivesTheByteBack)
{
    TMidiFileStream stm(std::vector<uint8_t>{0x40, 0x41});
    stm.SetCount(2);
    EXPECT_EQ(stm.ReadByte(), 0x40);
    stm.BackBuf();
    EXPECT_EQ(stm.FCnt, 2);
    EXPECT_EQ(stm.ReadByte(), 0x40);
    EXPECT_EQ(stm.ReadByte(), 0x41);
    EXPECT_FALSE(stm.PastEnd());
}

TEST(FileStream, LengthPrefixedReads)
{
    TMidiFileStream stm(std::vector<uint8_t>{3, 'a', 'b', 'c', 2, 'x', 'y', 2, 0x01, 0x02});
    EXPECT_EQ(stm.GetLenStr(), "abc");
    // The length byte stays in front of the text here, unlike with GetLenStr.
    EXPECT_EQ(stm.GetLenStrPlus(), std::string("\x02xy"));
    EXPECT_EQ(stm.GetLenInt(), 0x0102);
}

TEST(FileStream, WritesReadBack)
{
    TMidiFileStream stm;
    stm.SetStr("MTrk");
    stm.SetInt(4, 0x01020304);
    EXPECT_EQ(stm.SetDelt(0), 1);
    EXPECT_EQ(stm.SetDelt(128), 2);
    EXPECT_EQ(stm.SetDelt(0x0FFFFFFF), 4);
    stm.SetPosition(0);
    EXPECT_EQ(stm.GetStr(4), "MTrk");
    EXPECT_EQ(stm.GetInt(4), 0x01020304);
    EXPECT_EQ(stm.GetDelt(), 0);
    EXPECT_EQ(stm.GetDelt(), 128);
    EXPECT_EQ(stm.GetDelt(), 0x0FFFFFFF);
    // The reads must use up exactly what was written: 4 + 4 + 1 + 2 + 4 = 15 bytes.
    EXPECT_TRUE(stm.Eof());
}

TEST(FileStream, MissingFileIsAClearError)
{
    TMidiFileStream stm;
    try {
        stm.LoadFromFile("/nonexistent/qm/song.mid");
        FAIL() << "no error";
    } catch (const EMidiFileError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/qm/song.mid\": No such file"), std::string::npos) << e.what();
    }
}
