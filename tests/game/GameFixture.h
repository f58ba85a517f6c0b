// SPDX-License-Identifier: MIT
#pragma once
// A fresh game for each test: a temporary working folder (the test chdirs into it),
// the headless application, and helpers that write override files and drive the
// window by input only.
#include <gtest/gtest.h>
#include <iconv.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Color.h"
#include "toolkit/Text.h"

namespace qmtest {

// UTF-8 to CP932, as the game's script files are written.
inline std::string toCp932(const std::string& utf8) {
    // iconv_open takes the target encoding first, then the source. The descriptor is closed before
    // the result is checked, so the throw for text that CP932 cannot hold does not leak it.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no CP932");
    std::string in = utf8;
    // CP932 needs at most two bytes for a character and UTF-8 at least one, so twice the input is
    // enough room for a single iconv call. The 16 spare bytes keep the buffer non-empty for empty
    // input.
    std::string out(in.size() * 2 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error("iconv: cannot write in CP932: " + utf8);
    // iconv lowers ol by each byte it writes, so what remains is the unused tail: for "abc" the
    // buffer is 22 bytes, ol ends at 19 and 3 bytes are kept.
    out.resize(out.size() - ol);
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The working folder starts empty, so folders such as text and files come into being with the
    // first file written there.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit bitmap file; with `keyBorder` a one-pixel white border (the key colour of
// the bottom-left pixel) around the fill.
inline std::string bmpBytes(int w, int h, tk::Color fill, bool keyBorder) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 colour bytes and a
    // row of 16.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * h);
    std::string b;
    // Both helpers append the low byte first, as the bitmap format wants, whatever the byte order
    // of the machine.
    auto u16 = [&](std::uint32_t v) { b.push_back(char(v & 255)); b.push_back(char((v >> 8) & 255)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b += "BM";
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header. A 5 by 2
    // picture has 32 pixel bytes, so the file size is 86.
    u32(54 + imageSize); u32(0); u32(54);
    // A positive height declares the rows bottom-up, so it must agree with the loop below that
    // starts at h - 1.
    u32(40); u32(static_cast<std::uint32_t>(w)); u32(static_cast<std::uint32_t>(h)); u16(1); u16(24);
    u32(0); u32(imageSize); u32(2835); u32(2835); u32(0); u32(0);
    for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
        int written = 0;
        for (int x = 0; x < w; ++x) {
            // A picture of at most two pixels in either direction is all border, and the fill
            // never shows; 3 by 3 leaves one filled pixel.
            const bool border = keyBorder && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
            const tk::Color c = border ? tk::clWhite : fill;
            b.push_back(char(tk::blueOf(c))); b.push_back(char(tk::greenOf(c))); b.push_back(char(tk::redOf(c)));
            written += 3;
        }
        for (; written < rowBytes; ++written) b.push_back('\0');
    }
    return b;
}

inline std::string jpegBytes(int w, int h, tk::Color fill) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = static_cast<unsigned char>(tk::redOf(fill));
        rgb[i + 1] = static_cast<unsigned char>(tk::greenOf(fill));
        rgb[i + 2] = static_cast<unsigned char>(tk::blueOf(fill));
    }
    tjhandle tj = tjInitCompress();
    // A null buffer makes tjCompress2 allocate one itself, which is why it is released with
    // tjFree, after the bytes are copied out.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows without padding. JPEG is lossy even at quality 95 with full colour
    // resolution, so a decoded pixel may differ slightly from the fill.
    tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The application is one instance for the whole process, so only the first test
        // initializes it; later ones just clear what was left in it.
        static bool initialized = false;
        auto& a = app();
        if (!initialized) {
            a.initialize(tk::Application::Mode::Headless);
            initialized = true;
        }
        a.setMainForm(nullptr);
        a.pump();
        a.clearErrors();
        oldDir_ = std::filesystem::current_path();
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("qm_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        // The application holds a plain pointer to the window, so it has to let go before the
        // window is destroyed.
        app().setMainForm(nullptr);
        form_.reset();
        app().pump();
        app().clearErrors();
        // The process leaves the temporary folder before it is deleted, and the next test saves a
        // valid folder as its old one.
        std::filesystem::current_path(oldDir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static tk::Application& app() { return tk::Application::instance(); }

    // Builds the game window (its creation runs the start-up, which starts "demo1"
    // unless files/save.dat exists). Write the overrides a test needs first.
    TForm1& start() {
        form_ = std::make_unique<TForm1>();
        app().setMainForm(form_.get());
        return *form_;
    }
    // Valid only after start(); before that there is no window to refer to.
    TForm1& form() { return *form_; }

    // Writes text/<name>.txt from UTF-8 lines, in CP932 with CR LF.
    void writeScript(const std::string& name, std::initializer_list<std::string> lines) {
        writeScript(name, std::vector<std::string>(lines));
    }
    void writeScript(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        // The last line gets its CR LF too, so the file always ends with a line break unless there
        // are no lines.
        for (const auto& l : lines) text += l + "\r\n";
        writeBytes("text/" + name + ".txt", toCp932(text));
    }
    void writeRaw(const std::string& relPath, const std::string& bytes) { writeBytes(relPath, bytes); }
    void writeBmp(const std::string& name, int w, int h, tk::Color fill, bool keyBorder = true) {
        writeBytes("files/" + name + ".bmp", bmpBytes(w, h, fill, keyBorder));
    }
    void writeJpg(const std::string& name, int w, int h, tk::Color fill) {
        writeBytes("files/" + name + ".jpg", jpegBytes(w, h, fill));
    }

    // Input, as a player gives it.
    void click(int x, int y) { app().click(x, y); }
    // Aims at the middle of the control: left 100 and width 40 give x = 120.
    void clickOn(const tk::Control& c) { app().click(c.left() + c.width() / 2, c.top() + c.height() / 2); }
    void type(char16_t ch) { app().typeChar(ch); app().pump(); }
    void keyDown(int key) { app().keyDown(key); app().pump(); }
    void keyUp(int key) { app().keyUp(key); app().pump(); }
    void press(int key, char16_t ch = 0) { app().pressKey(key, ch); app().pump(); }
    void tick(int n = 1) { app().tick(n); }

    const std::vector<std::string>& errors() const { return app().errors(); }
    void clearErrors() { app().clearErrors(); }

    // Reading the window.
    tk::Label& label(const std::string& name) { return form_->labelNamed(name); }
    tk::Image& image(const std::string& name) { return form_->imageNamed(name); }
    // A row of the option panel as it reads: its caption, then its value where it has one.
    std::string optionRow(int k) {
        std::string row = u8(label("Optionrow" + std::to_string(k)).caption());
        const tk::Label& value = label("Optionvalue" + std::to_string(k));
        // The value label counts only while visible, so a caption still set on a hidden one does
        // not get into the row.
        if (value.visible()) row += " " + u8(value.caption());
        return row;
    }
    std::string meswin() { return tk::toUtf8(form_->Meswin->caption()); }
    static std::string u8(const std::u16string& s) { return tk::toUtf8(s); }

private:
    std::unique_ptr<TForm1> form_;
    std::filesystem::path oldDir_, dir_;
    static inline int counter_ = 0;
};

}  // namespace qmtest
