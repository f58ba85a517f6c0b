#pragma once
#include <functional>
#include <memory>
#include <string>

#include "toolkit/Control.h"

namespace tk {

// Plays a Standard MIDI File in the background on the built-in synthesizer.
// Without a sound device it plays silently (the end of the tune is still reported).
class MediaPlayer : public Control {
public:
    explicit MediaPlayer(std::string name);
    ~MediaPlayer() override;

    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string path) { fileName_ = std::move(path); }

    // Opens fileName, closing the file opened before. Throws tk::Error when the file
    // cannot be opened or is not a Standard MIDI File.
    void open();
    // Starts playing and returns at once; at the end of the tune it first rewinds.
    // Throws tk::Error "MCI デバイスがありません" when no file is open.
    void play();
    // Stops playing. Throws the same error when no file is open.
    void stop();
    void close();
    bool isOpen() const;
    bool isPlaying() const;
    // Length of the open tune and the play position, in milliseconds of the application
    // clock. In headless mode the tune plays silently on the virtual clock, so a test
    // reaches its end with Application::advanceMs(lengthMs()).
    double lengthMs() const;
    double positionMs() const;

    bool notify = false;
    // Raised on the UI thread when a play request has ended (the tune reached its end).
    std::function<void(MediaPlayer&)> onNotify;

    void paint(Canvas&) const override {}
    bool hitTestable() const override { return false; }

    struct Impl;

private:
    friend class Application;
    void poll();  // called by the event loop; raises onNotify when playback has ended
    double nextCheckMs() const;  // when the event loop should poll next (infinity: not playing)
    std::string fileName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tk
