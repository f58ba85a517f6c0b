// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Fixture.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/TextBox.h"

namespace {

using tktest::HeadlessTest;

// Checks how a form finds, stacks and repaints its controls, plus image sizing, line storage in
// the text box and the life of forms within one shared application. The tests on the headless
// fixture add controls to its form, change them and read the resulting state back. FormLifetime
// stands apart: it builds and destroys its own forms, so it does without the fixture.
class FormTest : public HeadlessTest {};

TEST_F(FormTest, FindsControlsAndTimersByExactName) {
    auto& a = form->add<tk::Label>("Select1");
    auto& t = form->addTimer("movetimer");
    EXPECT_EQ(form->findControl("Select1"), &a);
    EXPECT_EQ(form->findControl("select1"), nullptr);
    EXPECT_EQ(form->findControl("Select"), nullptr);
    EXPECT_EQ(form->findTimer("movetimer"), &t);
    EXPECT_EQ(form->findTimer("Miditimer"), nullptr);
}

TEST_F(FormTest, ControlAtTakesTheTopmostVisibleEnabledControl) {
    auto& back = form->add<tk::Image>("back");
    back.setBounds(0, 0, 660, 440);
    auto& mid = form->add<tk::Label>("mid");
    mid.setBounds(100, 100, 50, 50);
    mid.setTransparent(true);  // transparent labels take clicks like opaque ones
    auto& top = form->add<tk::Label>("top");
    top.setBounds(120, 120, 50, 50);
    // Added last and as large as the window, it would be the topmost hit at every point tried
    // below if text boxes could be hit.
    form->add<tk::TextBox>("memo").setBounds(0, 0, 660, 440);  // never hit

    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        tk::Control* expected;
    };
    // The changes run in order and pile up on the same controls, so a row depends on those before
    // it: top stays hidden until the row that shows it again. top covers 120 to 169, which puts
    // 170 outside.
    const Case cases[] = {
        {"top covers mid", [] {}, 125, 125, &top},
        {"only mid there", [] {}, 105, 105, &mid},
        {"outside both", [] {}, 10, 10, &back},
        {"right/bottom edges are outside", [] {}, 170, 170, &back},
        {"hidden top is passed over", [&] { top.hide(); }, 125, 125, &mid},
        {"disabled mid is passed over", [&] { mid.setEnabled(false); }, 125, 125, &back},
        {"brought to front", [&] { mid.setEnabled(true); top.show(); mid.bringToFront(); }, 125, 125, &mid},
        {"back to front covers all", [&] { back.bringToFront(); }, 125, 125, &back},
        {"nothing enabled", [&] { back.setEnabled(false); mid.hide(); top.hide(); }, 125, 125, nullptr},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(form->controlAt(c.x, c.y), c.expected) << c.what;
    }
}

TEST_F(FormTest, BringToFrontMovesOnlyThatControl) {
    auto& a = form->add<tk::Label>("a");
    auto& b = form->add<tk::Label>("b");
    auto& c = form->add<tk::Label>("c");
    a.bringToFront();
    // The order runs from bottom to top. a goes to the end, while b and c keep their places
    // relative to each other.
    EXPECT_EQ(form->stackingOrder(), (std::vector<tk::Control*>{&b, &c, &a}));
    c.bringToFront();
    EXPECT_EQ(form->stackingOrder(), (std::vector<tk::Control*>{&b, &a, &c}));
}

TEST_F(FormTest, InvalidatesOnlyOnARealChange) {
    auto& l = form->add<tk::Label>("l");
    l.setBounds(1, 2, 3, 4);
    auto clean = [&] {
        // Rendering clears the dirty flag, so each row measures its own change. The ASSERT returns
        // from the lambda alone; the row would still go on.
        app().render();
        ASSERT_FALSE(form->dirty());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool dirties;
    };
    // State carries over from row to row: the move to top 50 needs no repaint because "hide" came
    // before it, and "show" then does.
    const Case cases[] = {
        {"same bounds", [&] { l.setBounds(1, 2, 3, 4); }, false},
        {"same left", [&] { l.setLeft(1); }, false},
        {"new left", [&] { l.setLeft(5); }, true},
        {"same caption", [&] { l.setCaption(u""); }, false},
        {"new caption", [&] { l.setCaption(u"x"); }, true},
        {"same visible", [&] { l.setVisible(true); }, false},
        {"hide", [&] { l.hide(); }, true},
        {"move while hidden", [&] { l.setTop(50); }, false},
        {"show", [&] { l.show(); }, true},
        {"same enabled", [&] { l.setEnabled(true); }, false},
        {"disable", [&] { l.setEnabled(false); }, true},
        {"same font colour", [&] { l.setFontColor(l.fontColor()); }, false},
        {"new font colour", [&] { l.setFontColor(tk::clRed); }, true},
        {"bring topmost to front", [&] { l.bringToFront(); }, false},
    };
    for (const auto& c : cases) {
        clean();
        c.change();
        EXPECT_EQ(form->dirty(), c.dirties) << c.what;
    }
}

TEST_F(FormTest, ImageTakesThePictureSizeWithAutoSize) {
    auto& img = form->add<tk::Image>("actor");
    img.setBounds(330, 30, 21, 19);
    auto pic = std::make_shared<tk::Picture>(38, 86, tk::Picture::Kind::Bitmap, std::vector<std::uint32_t>(38 * 86));
    img.setPicture(pic);
    EXPECT_EQ(img.width(), 21);  // fixed size keeps its box
    img.setAutoSize(true);
    EXPECT_EQ(img.width(), 38);
    EXPECT_EQ(img.height(), 86);
    EXPECT_EQ(img.left(), 330);

    // Reloading an identical picture does not call for a repaint.
    app().render();
    // A separate object with the same size and pixels: comparing pointers alone would mark the
    // form dirty.
    img.setPicture(std::make_shared<tk::Picture>(38, 86, tk::Picture::Kind::Bitmap, std::vector<std::uint32_t>(38 * 86)));
    EXPECT_FALSE(form->dirty());
    img.clearPicture();
    EXPECT_TRUE(form->dirty());
    EXPECT_EQ(img.picture(), nullptr);
}

TEST_F(FormTest, TextBoxStoresDecodedLines) {
    auto& memo = form->add<tk::TextBox>("Memo1");
    // Both CR LF and a bare LF end a line, and the last line needs no ending: a, あ, an empty line
    // and z make 4.
    const std::vector<std::uint8_t> bytes = {'a', '\r', '\n', 0x82, 0xA0, '\n', '\r', '\n', 'z'};
    memo.loadFromBytes(bytes, "demo1");
    ASSERT_EQ(memo.count(), 4);
    EXPECT_EQ(memo.line(1), u"あ");
    EXPECT_EQ(memo.line(2), u"");
    EXPECT_EQ(memo.line(4), u"");   // past the end
    EXPECT_EQ(memo.line(-1), u"");
    memo.setLine(3, u"y");
    memo.setLine(9, u"ignored");
    EXPECT_EQ(memo.line(3), u"y");
    EXPECT_EQ(memo.count(), 4);
    EXPECT_FALSE(memo.hitTestable());
}

TEST(FormLifetime, FormsComeAndGoOneAfterAnother) {
    auto& app = tk::Application::instance();
    for (int i = 0; i < 3; ++i) {
        app.initialize(tk::Application::Mode::Headless);
        tk::Form f(660, 440, u"Quillmarsh");
        app.setMainForm(&f);
        auto& l = f.add<tk::Label>("l");
        l.setBounds(0, 0, 10, 10);
        int clicks = 0;
        l.onClick = [&](tk::Control&) { ++clicks; };
        // This move and the timer started below leave a label under the pointer and a timer
        // running when f goes out of scope at the end of the round.
        app.mouseMove(5, 5);
        app.click(5, 5);
        EXPECT_EQ(clicks, 1);
        auto& t = f.addTimer("t");
        t.setInterval(1);
        t.setEnabled(true);
        app.tick(2);
    }
    // The forms are gone: the pump has nothing to deliver to.
    app.click(5, 5);
    app.tick();
    // Nothing in the test sets the main form back to null, so the end of the last form must have
    // done it.
    EXPECT_EQ(app.mainForm(), nullptr);
}

}  // namespace
