// Background music: one tune at a time, looped by the media player's end notice.
#include "game/Unit1.h"
#include "game/form/GameFiles.h"
#include "game/form/Names.h"
#include "midi/MidiPlayV.h"
#include "toolkit/Text.h"

void TForm1::playmidi(std::u16string_view s) {
    checkPlainName(s, "music number");
    MediaPlayer1->setFileName(qm::gamefiles::gamefile("files/midi" + tk::toUtf8(s) + ".mid"));
    BgmOn = 1;
    try {
        MediaPlayer1->open();
    } catch (...) {
        // Nothing is open, so nothing must be stopped or looped later.
        BgmOn = 0;
        throw;
    }
    MediaPlayer1->play();
    nowmidi = s;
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

// One step of a volume fade of the sequencer component. Nothing starts a fade.
void TForm1::MiditimerTimer(tk::Timer& /*Sender*/) {
    TMidiPlayV* m = FMidi.get();
    if (m == nullptr) return;
    if (midifade == 1 && m->Volume() < 127)
        m->SetVolume(m->Volume() + 1);
    else if (midifade == 2 && m->Volume() > 0)
        m->SetVolume(m->Volume() - 1);
}

void TForm1::midifadein() {}
void TForm1::midifadeout() {}
