// SPDX-License-Identifier: MIT
// Background music: one tune at a time, looped by the media player's end notice.
#include <exception>

#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "game/form/Names.h"
#include "midi/MidiPlayV.h"
#include "toolkit/Application.h"
#include "toolkit/Text.h"

// Music is decoration: a tune that cannot be played is reported (with the script line
// that asked for it, as the interpreter reports its errors), nothing is left to stop or
// loop, and the rest of the line still runs.
void TForm1::playmidi(std::u16string_view s) {
    try {
        checkPlainName(s, "music number");
        MediaPlayer1->setFileName(qm::gamefiles::gamefile("files/midi" + tk::toUtf8(s) + ".mid"));
        BgmOn = 1;
        MediaPlayer1->open();
        MediaPlayer1->play();
        nowmidi = s;
    } catch (const std::exception& e) {
        BgmOn = 0;
        tk::Application::instance().showError(tk::toUtf8(mesdemo) + ", line " + std::to_string(mesno) + ": " +
                                              e.what());
    }
}

void TForm1::stopmidi() {
    midifade = 0;
    Miditimer->setEnabled(false);
    if (BgmOn == 1) {
        MediaPlayer1->stop();
        BgmOn = 0;
    }
}

void TForm1::MediaPlayer1Notify(tk::MediaPlayer& /*Sender*/) {
    if (BgmOn == 1) {
        MediaPlayer1->notify = true;
        MediaPlayer1->play();
    }
}

TMidiPlayV* TForm1::midi() const { return MediaPlayer1 ? MediaPlayer1->sequencer() : nullptr; }

// One step of a volume fade of the music's sequencer. Nothing starts a fade.
void TForm1::MiditimerTimer(tk::Timer& /*Sender*/) {
    TMidiPlayV* m = midi();
    if (m == nullptr) return;
    if (midifade == 1 && m->Volume() < 127)
        m->SetVolume(m->Volume() + 1);
    else if (midifade == 2 && m->Volume() > 0)
        m->SetVolume(m->Volume() - 1);
}

void TForm1::midifadein() {}
void TForm1::midifadeout() {}
