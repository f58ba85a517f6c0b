// SPDX-License-Identifier: MIT
// A tiny window for looking at the toolkit by eye (and under Xvfb): a backdrop, a keyed
// sprite that walks on the frame timer, a label with Japanese text and a click counter.
// Keys: F11 fullscreen, Esc closes.
#include <cstdio>
#include <string>

#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Keys.h"
#include "toolkit/Label.h"
#include "toolkit/Text.h"

namespace {

tk::PicturePtr stripes(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = ((x / 20 + y / 20) % 2) ? 0x203050 : 0x304878;
    return std::make_shared<tk::Picture>(w, h, tk::Picture::Kind::Jpeg, std::move(px));
}

tk::PicturePtr sprite() {
    // A red diamond on white; white (the bottom-left pixel) is the key colour.
    const int w = 38, h = 38;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h), 0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(x - 19) + std::abs(y - 19) < 17) px[static_cast<std::size_t>(y * w + x)] = 0xD02020;
    return std::make_shared<tk::Picture>(w, h, tk::Picture::Kind::Bitmap, std::move(px));
}

}  // namespace

int main(int argc, char** argv) {
    // --idle: the frame timer ticks but changes nothing on screen (for CPU measurements).
    const bool idle = argc > 1 && std::string(argv[1]) == "--idle";
    auto& app = tk::Application::instance();
    try {
        app.initialize(tk::Application::Mode::Window);
    } catch (const tk::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    tk::Form form(660, 440, u"Quillmarsh");
    app.setMainForm(&form);

    auto& back = form.add<tk::Image>("Backimg");
    back.setBounds(0, 0, 660, 440);
    back.setPicture(stripes(660, 440));

    auto& actor = form.add<tk::Image>("actor");
    actor.setBounds(100, 250, 21, 19);
    actor.setTransparent(true);
    actor.setAutoSize(true);
    actor.setPicture(sprite());

    auto& mes = form.add<tk::Label>("Meswin");
    mes.setBounds(24, 80, 595, 69);
    mes.setTransparent(true);
    mes.setFontColor(tk::clWhite);
    mes.setCaption(u"こんにちは、クイルマーシュへようこそ。\r\nクリックすると数えます。 F11 で全画面。");

    auto& caption = form.add<tk::Label>("act_caption1");
    caption.setBounds(112, 330, 92, 20);
    caption.setColor(tk::clBlack);
    caption.setFontColor(tk::clWhite);
    caption.setFont(tk::FontFace::Tahoma, 13);
    caption.setCenterVertically(true);
    caption.setMinHeight(20);
    caption.setAutoSize(true);
    caption.setCaption(u"Tahoma: 木の箱がある。");

    auto& greyed = form.add<tk::Label>("Select1");
    greyed.setBounds(440, 40, 140, 22);
    greyed.setColor(tk::clBlack);
    greyed.setFontColor(tk::clWindow);
    greyed.setCenterVertically(true);
    greyed.setCaption(u"選択肢（無効）");
    greyed.setEnabled(false);

    int clicks = 0;
    mes.onClick = [&](tk::Control&) {
        ++clicks;
        mes.setCaption(u"クリック " + tk::fromUtf8(std::to_string(clicks)) + u" 回\r\n二行目");
    };
    form.onKeyDown = [&](int key) {
        if (key == tk::key::F11) app.toggleFullscreen();
        if (key == tk::key::Escape) form.close();
    };
    auto& timer = form.addTimer("movetimer");
    timer.setInterval(1);
    int dx = idle ? 0 : 2;
    timer.onTimer = [&](tk::Timer&) {
        if (actor.left() > 600 || actor.left() < 10) dx = -dx;
        actor.setLeft(actor.left() + dx);
        actor.setPicture(sprite());  // reloaded every tick, like the game does
        actor.bringToFront();
        mes.bringToFront();
    };
    timer.setEnabled(true);
    app.run();
    return 0;
}
