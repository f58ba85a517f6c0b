// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fileio/Limits.h"
#include "toolkit/Control.h"

class TMidiPlayV;

namespace tk {

// Plays a Standard MIDI File in the background through the project's sequencer on the
// process's one synthesizer. Without a sound device it plays silently: the clock, the
// loops and the end notices are the same. In headless mode the sequencer runs on the
// application's virtual clock.
//
// Looping: while someone listens for the end (onNotify is set), the tune goes on at its
// loop start (the loop markers' body, or the whole tune) inside the sequencer's own
// step, so the restart is seamless; the notice then reports the pass, and the
// listener's play() keeps the tune going. A listener that does not call play() stops it.
class MediaPlayer : public Control {
public:
    explicit MediaPlayer(std::string name);
    ~MediaPlayer() override;

    // Larger files are not tunes; they are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = qm::fileio::limit::kTune;

    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string path) { fileName_ = std::move(path); }

    // Opens fileName, closing the file opened before. Only a regular file of at most
    // kMaxFileBytes is opened (never a FIFO or a device), read through the one file reader.
    // Throws tk::Error naming the file and the cause when it cannot be opened or is not a
    // Standard MIDI File.
    void open();
    // Starts playing and returns at once; at the end of the tune it first rewinds.
    // Throws tk::Error "MCI デバイスがありません" when no file is open.
    void play();
    // Stops playing. Throws the same error when no file is open.
    void stop();
    void close();
    bool isOpen() const;
    bool isPlaying() const;
    // Length of the open tune and the play position, in milliseconds.
    double lengthMs() const;
    double positionMs() const;
    // Where the open tune loops (its loop markers, or the whole tune).
    double loopStartMs() const;
    double loopEndMs() const;

    // The music's level, 0 to 100 % (100 at start); kept across tunes.
    void setVolumePercent(int percent);
    int volumePercent() const { return volume_; }

    // The sequencer that plays the tunes (made with the first open(); nullptr before).
    // Its master controls (SetVolume ...) act on the music; play through this player.
    TMidiPlayV* sequencer() const;

    bool notify = false;
    // Raised on the UI thread when a play request has ended: the tune reached its end
    // (or, while looping, its loop end). At most once a frame.
    std::function<void(MediaPlayer&)> onNotify;

    void paint(Canvas&) const override {}
    bool hitTestable() const override { return false; }

    struct Impl;

private:
    friend class Application;
    void poll();                 // called by the event loop; raises onNotify when a pass has ended
    double nextCheckMs() const;  // when the event loop should poll next (infinity: not playing)
    std::string fileName_;
    int volume_ = 100;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tk
