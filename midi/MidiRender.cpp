// SPDX-License-Identifier: MIT
#include "midi/MidiRender.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventTrack.h"
#include "midi/ManualTimerDriver.h"
#include "midi/MidiPlayV.h"
#include "midi/backend/SharedPortBackend.h"

namespace {

// Renders the synthesizer up to a frame, in pieces, into the sink.
class TFrameWriter {
public:
    // Both references are kept, not copied, so the synthesizer and the sink must outlive the
    // writer.
    TFrameWriter(TFluidSynthPort& Synth, const TMidiRenderSink& Sink) : FSynth(Synth), FSink(Sink) {}
    // Frame is an absolute position, not a count: a target already reached renders nothing and
    // succeeds. From 4000 to 10000 the pieces are 4096 and 1904 frames. FFrames grows only after
    // the sink has accepted a piece, so a failure leaves it at what was really written.
    bool RenderTo(int64_t Frame) {
        while (FSynth.RenderedFrames() < Frame) {
            const int n = static_cast<int>(std::min<int64_t>(Frame - FSynth.RenderedFrames(), kChunkFrames));
            if (!FSynth.RenderS16(n, FBuf.data())) return Fail("the synthesizer failed to render");
            if (!FSink(FBuf.data(), n)) return Fail("the sound could not be written");
            FFrames += n;
        }
        return true;
    }
    int64_t Frames() const { return FFrames; }
    const std::string& Error() const { return FError; }

private:
    static constexpr int kChunkFrames = 4096;
    bool Fail(const char* Why) {
        FError = Why;
        return false;
    }
    TFluidSynthPort& FSynth;
    const TMidiRenderSink& FSink;
    // Two 16-bit samples per frame, hence twice the chunk size.
    std::vector<int16_t> FBuf = std::vector<int16_t>(2 * kChunkFrames);
    int64_t FFrames = 0;
    std::string FError;
};

// The highest port number any track uses plus one, and at least 1. Tracks on ports 0 and 2 give 3,
// so the unused port 1 is counted too and port numbers stay valid as indexes.
int PortsNamed(TMidiPlayV& Midi) {
    int ports = 1;
    for (int i = 0; i < Midi.Tracks().Count(); ++i) ports = std::max(ports, Midi.Tracks()[i]->FPort + 1);
    return ports;
}

TMidiRenderResult Failed(std::string Why) {
    TMidiRenderResult r;
    r.Error = std::move(Why);
    return r;
}

}  // namespace

// Moves only the play position; the caller must run PlaySetting afterwards to bring the outputs to
// the state there. FromMs wins when both are given, and with neither the position stays and the
// call succeeds. On false, Error holds the reason and the position has not moved.
bool MidiSeekTo(TMidiPlayV& Midi, std::optional<int> FromMs, std::optional<std::pair<int, int>> At,
                std::string& Error) {
    if (FromMs) {
        // SetPlayMs would quietly clamp a late time to the song's end, so it is refused here
        // first.
        if (*FromMs > Midi.MsLast()) {
            Error = "--from " + std::to_string(*FromMs) + " ms is past the song's end (" +
                    std::to_string(Midi.MsLast()) + " ms)";
            return false;
        }
        Midi.SetPlayMs(*FromMs);
        return true;
    }
    if (!At) return true;
    // Inside the song when the beat grid holds the position or a later one.
    bool inside = false;
    for (const TMidiEventItemStanderd* e : Midi.Vibrants()) {
        const auto* v = static_cast<const TMidiEventItemVibrant*>(e);
        // Pairs compare by measure, then beat. In 4/4, 2:7 is accepted if the grid reaches 3:0,
        // and PlayVibrant then goes to 2:3; if the grid ends at 2:3, it is refused.
        if (std::make_pair(v->Vibrant(), v->Rhythm()) >= *At) {
            inside = true;
            break;
        }
    }
    if (!inside) {
        Error = "--at " + std::to_string(At->first) + ":" + std::to_string(At->second) + " is past the song's end";
        return false;
    }
    Midi.PlayVibrant(At->first, At->second);
    return true;
}

// Plays the song on a hand-stepped clock: each driver step lets the player send its events to the
// synthesizer, and the writer then pulls the sound up to that moment. Setup errors, thrown ones
// included, come back as a failed result.
TMidiRenderResult MidiRenderFile(const std::string& FileName, const TMidiRenderOptions& Options,
                                 const TMidiRenderSink& Sink) {
    // Written as a negated comparison so that NaN is refused as well. A finite speed over the
    // player's own limit is thrown by SetPlaySpeed below.
    if (!(Options.Speed > 0) || !std::isfinite(Options.Speed)) return Failed("the speed must be a number above 0");
    if (Options.Loop && Options.Loop->Repeat < 1) return Failed("a loop must repeat at least once");
    // SetInterval ignores a period out of range without a word, so it must be caught here.
    if (Options.Interval < 1 || Options.Interval > 100) return Failed("the step period must be 1 to 100 ms");

    TFluidSynthOptions synthOptions = Options.Synth;
    synthOptions.Audio = false;
    TFluidSynthBackend synthBackend(synthOptions);
    std::unique_ptr<TMidiOutPort> opened = synthBackend.Open(0);
    if (!opened) return Failed("cannot start the synthesizer with the soundfont " + synthOptions.SoundFont);
    auto& synth = static_cast<TFluidSynthPort&>(*opened);

    // Declared before the player, which keeps its address through the setup and is destroyed
    // first.
    TManualTimerDriver driver;
    TMidiPlayVSetup setup;
    setup.Backends = {std::make_shared<TSharedPortBackend>(synth, synthBackend.Enumerate().at(0))};
    setup.TimerDriver = &driver;
    TMidiPlayV midi(setup);
    std::atomic<bool> ended{false};
    midi.OnStop() = [&](TMidiPlayV*) { ended = true; };

    std::string loopPlayed;
    try {
        midi.LoadFromFile(FileName);
        for (int i = PortsNamed(midi); i > 0; --i) midi.PlayDevices().Add(0, false);
        midi.Open();
        midi.SetPlaySpeed(Options.Speed);
        midi.SetInterval(Options.Interval);
        // One loop with a count: a huge repeat costs nothing to set up.
        TMidiLoop* loop = nullptr;
        if (Options.Loop && Options.Loop->FromMarkers) {
            const TMidiLoopMarkers& m = midi.LoopMarkers();
            if (m.Found) {
                // A loop jumps from its later point back to its earlier one, so the end marker is
                // passed first.
                loop = midi.LoopAddTicks(m.EndTick, m.StartTick, false);
                loopPlayed = "tick " + std::to_string(m.EndTick) + "-" + std::to_string(m.StartTick);
            }
        } else if (Options.Loop) {
            const auto& l = *Options.Loop;
            midi.LoopAdd(l.From.first, l.From.second, l.To.first, l.To.second, false);
            loop = midi.Loops()[midi.Loops().Count() - 1];
            loopPlayed = std::to_string(l.From.first) + ":" + std::to_string(l.From.second) + "-" +
                         std::to_string(l.To.first) + ":" + std::to_string(l.To.second);
        }
        // Repeat counts the jumps back: 2 plays the section three times. Without markers loop
        // stays null and the song plays straight through.
        if (loop) loop->SetRepeat(Options.Loop->Repeat);
        std::string seekError;
        if (!MidiSeekTo(midi, Options.FromMs, Options.At, seekError)) return Failed(seekError);
        if (Options.FromMs || Options.At) midi.PlaySetting(false);  // sounds, controllers and resets in force there
        // A crafted file can ask for days of silence: refuse before rendering it.
        double loopMs = 0;
        // An index is -1 when the loop point lies past the last event, and must not be used on the
        // list.
        if (loop && loop->FromIndex() >= 0 && loop->ToIndex() >= 0)
            loopMs = std::max(0, midi.Events()[loop->FromIndex()]->Ms() - midi.Events()[loop->ToIndex()]->Ms());
        // Song time still to play, turned into real time by the speed: 60000 ms left plus 3 passes
        // of 10000 ms at speed 2 is 45000 ms.
        const double songMs = std::max(0, midi.MsLast() - midi.PlayMs()) + static_cast<double>(loop ? loop->Repeat() : 0) * loopMs;
        if (songMs / midi.PlaySpeed() > Options.MaxSeconds * 1000.0)
            return Failed("the rendering would be longer than " + std::to_string(Options.MaxSeconds) + " s");
        if (!midi.Play()) return Failed("playback did not start");
    } catch (const std::exception& e) {
        return Failed(e.what());
    }

    // The play clock starts with the first step (it reports no time): that is the first frame.
    const double speed = midi.PlaySpeed();
    const double rate = synth.SampleRate();
    const uint32_t period = static_cast<uint32_t>(midi.Interval());
    driver.Step(period);
    const int64_t originUs = driver.ClockUs();
    synth.SetRenderOrigin(originUs);
    // Real time since the origin to frames, rounded down: at 44100 Hz, 5000 us is 220.5 and gives
    // 220.
    auto frameAt = [&](int64_t Us) { return static_cast<int64_t>(std::floor((Us - originUs) * rate / 1e6)); };
    const int64_t maxFrames = static_cast<int64_t>(Options.MaxSeconds * rate);

    TFrameWriter writer(synth, Sink);
    int64_t lastUs = originUs;
    int lastPlayMs = midi.PlayMs();
    while (!ended.load()) {
        driver.Step(period);
        // The ending step sets the play clock to the song's end, so the time and position of the
        // step before are kept for working out the exact end.
        if (ended.load()) break;
        lastUs = driver.ClockUs();
        lastPlayMs = midi.PlayMs();
        // Whole blocks only: what the next step sends may be due in the rest.
        const int64_t frame = frameAt(lastUs) / TFluidSynthPort::BlockFrames * TFluidSynthPort::BlockFrames;
        if (frame > maxFrames) return Failed("the rendering would be longer than " + std::to_string(Options.MaxSeconds) + " s");
        if (!writer.RenderTo(frame)) return Failed(writer.Error());
    }
    // The song ends where the play clock reaches the song's end (not at the
    // step that noticed it, nor at its last note).
    const double toEndMs = std::max(0, midi.MsLast() - lastPlayMs);
    // The rest is song time and must be scaled: 4 ms left at speed 0.5 adds 8000 us.
    const int64_t endUs = lastUs + static_cast<int64_t>(std::llround(toEndMs * 1000.0 / speed));
    const int64_t songFrames = std::max(frameAt(endUs), writer.Frames());
    // The tail is real time, unaffected by the speed, and a negative one counts as 0.
    const int64_t allFrames = songFrames + static_cast<int64_t>(std::llround(std::max(0, Options.TailMs) * rate / 1000.0));
    if (allFrames > maxFrames) return Failed("the rendering would be longer than " + std::to_string(Options.MaxSeconds) + " s");
    if (!writer.RenderTo(allFrames)) return Failed(writer.Error());
    // Stop resets the outputs, so it comes only after the tail has been rendered; earlier it would
    // cut off notes still ringing.
    midi.Stop();
    midi.Close();

    TMidiRenderResult r;
    r.Ok = true;
    r.Frames = writer.Frames();
    r.SongFrames = songFrames;
    r.Loop = loopPlayed;
    return r;
}
