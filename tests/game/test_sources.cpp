// SPDX-License-Identifier: MIT
// Where scripts and pictures come from: the override folders, read afresh at every
// load, the built-in data set, and the decoding of script files.
#include <string>

#include "tests/game/ScenarioFixture.h"

namespace qmtest {
namespace {

using Sources = ScenarioFixture;

std::string firstRow(const std::string& meswin) { return meswin.substr(0, meswin.find("\r\n")); }

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* first;
    const char* second;
};

class Encodings : public ScenarioFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Encodings, ScriptFileIsDecoded) {
    writeRaw("text/demo1.txt", GetParam().bytes);
    TForm1& f = start();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(firstRow(meswin()), GetParam().first);
    next();
    EXPECT_EQ(firstRow(meswin()), GetParam().second);
    EXPECT_EQ(f.mesno, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    ::testing::Values(
        // CP932 with its vendor extensions (NEC row 13, IBM extension, the CP932 wave dash).
        EncodingCase{"cp932", toCp932("①髙～\r\n二行目\r\n"), "①髙～", "二行目"},
        EncodingCase{"lf_and_cr", toCp932("いち\nに\rさん"), "いち", "に"},
        EncodingCase{"utf8_bom", "\xEF\xBB\xBF" "一\r\n二\r\n", "一", "二"},
        EncodingCase{"utf16le_bom", std::string("\xFF\xFE\x00\x4E\x0D\x00\x0A\x00\x8C\x4E", 10), "一", "二"},
        EncodingCase{"utf16be_bom", std::string("\xFE\xFF\x4E\x00\x00\x0A\x4E\x8C", 8), "一", "二"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sources, BuiltInScriptIsUsedWithoutAnOverride) {
    TForm1& f = start();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(u8(f.bamen), "mes");
    EXPECT_GE(f.mesno, 1);
    EXPECT_TRUE(f.exist_scenariofile);
}

TEST_F(Sources, ScriptFileIsReadAfreshAtEveryStart) {
    // The second line chains to the same script, which is then loaded again.
    TForm1& f = startScript({"最初", "二demo1."});
    writeScript("demo1", {"書き換えた", "二demo1."});
    next();
    EXPECT_EQ(firstRow(meswin()), "書き換えた");
    EXPECT_EQ(f.mesno, 1);
}

TEST_F(Sources, PictureFileIsReadAfreshAndAMissingOneKeepsThePicture) {
    writeBmp("eg001", 105, 105, tk::rgb(0, 0, 200));
    TForm1& f = startScript({"eg001一", "eg001二", "eg002三", "eg000四"});
    ASSERT_NE(f.Eg->picture(), nullptr);
    EXPECT_EQ(f.Eg->picture()->width(), 105);
    EXPECT_TRUE(f.Eg->visible());
    writeBmp("eg001", 50, 40, tk::rgb(0, 200, 0));
    next();
    ASSERT_NE(f.Eg->picture(), nullptr);
    EXPECT_EQ(f.Eg->picture()->width(), 50);
    // No file and no built-in picture: the error names it and the old picture stays.
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("eg002"), std::string::npos);
    ASSERT_NE(f.Eg->picture(), nullptr);
    EXPECT_EQ(f.Eg->picture()->width(), 50);
    EXPECT_EQ(f.printchu, 0);
    next();
    EXPECT_FALSE(f.Eg->visible());
    EXPECT_NE(f.Eg->picture(), nullptr);  // hidden, not cleared
}

TEST_F(Sources, BuiltInPicturesAreFoundWithoutRegardToCase) {
    TForm1& f = startScript({"ch001一", "bg113二"});
    EXPECT_TRUE(errors().empty()) << errors().front();
    ASSERT_NE(f.Chara->picture(), nullptr);
    EXPECT_EQ(f.Chara->picture()->width(), 660);
    EXPECT_EQ(f.Chara->picture()->height(), 312);
    next();
    ASSERT_NE(f.Bg->picture(), nullptr);
    EXPECT_EQ(f.Bg->picture()->height(), 312);
}

TEST_F(Sources, PictureFileThatIsNotAPictureIsReported) {
    writeRaw("files/bg105.jpg", "not a jpeg at all");
    TForm1& f = startScript({"bg100一", "bg105二", "三"});
    const tk::Picture* before = f.Bg->picture();
    next();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(f.Bg->picture(), before);
    next();
    EXPECT_EQ(firstRow(meswin()), "三");
}

}  // namespace
}  // namespace qmtest

namespace qmtest {
namespace {

// Override files are found without regard to letter case, like the built-in names; an
// exact name wins over one that differs only in case.
struct CaseCase {
    const char* name;
    const char* script;   // file name in text/
    const char* picture;  // file name in files/ of the background "bg101"
};

class OverrideCase : public ScenarioFixture, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(OverrideCase, FileIsFoundWhateverItsCase) {
    writeRaw(std::string("text/") + GetParam().script, toCp932("bg101上書き\r\n"));
    writeRaw(std::string("files/") + GetParam().picture, jpegBytes(660, 312, tk::rgb(255, 0, 0)));
    TForm1& f = start();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(meswin().substr(0, 9), "上書き");
    ASSERT_NE(f.Bg->picture(), nullptr);
    EXPECT_NEAR(static_cast<int>((f.Bg->picture()->pixel(10, 10) >> 16) & 255), 255, 8) << "the red override";
}

INSTANTIATE_TEST_SUITE_P(Cases, OverrideCase,
                         ::testing::Values(CaseCase{"Lower", "demo1.txt", "bg101.jpg"},
                                           CaseCase{"Upper", "DEMO1.TXT", "BG101.JPG"},
                                           CaseCase{"Mixed", "Demo1.Txt", "Bg101.jpG"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sources, ExactNameWinsOverADifferentCase) {
    writeRaw("text/DEMO1.TXT", toCp932("大文字\r\n"));
    writeRaw("text/demo1.txt", toCp932("小文字\r\n"));
    start();
    EXPECT_EQ(meswin().substr(0, 9), "小文字");
}

TEST_F(Sources, OversizedPictureNamesItsSize) {
    writeRaw("files/bg101.jpg", jpegBytes(16385, 8, tk::rgb(0, 0, 0)));
    startScript({"bg101文"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("16385 x 8"), std::string::npos) << errors()[0];
    EXPECT_EQ(errors()[0].find("No error"), std::string::npos) << errors()[0];
}

}  // namespace
}  // namespace qmtest
