// SPDX-License-Identifier: MIT
// Opening and closing the outputs, sending channel and system-exclusive
// messages, releasing their buffers, and the master controls.
#include <algorithm>
#include <new>
#include <exception>

#include "midi/EventItems.h"
#include "midi/EventLong.h"
#include "midi/EventShort.h"
#include "midi/EventTrack.h"
#include "midi/MidiPlayV.h"
#include "midi/PortConfigs.h"

bool TMidiPlayV::OnTimerThread() const { return FTimer && FTimer->InOnTimer(); }

void TMidiPlayV::CloseOutputs() {
    std::vector<std::unique_ptr<TMidiOutPort>> closing;
    {
        std::unique_lock<std::mutex> step(FStepLock, std::defer_lock);
        if (!OnTimerThread()) step.lock();
        std::lock_guard<std::mutex> g(FOutputsLock);
        for (int i = 0; i < FOutMidiPorts->Count(); ++i) {
            const int32_t h = (*FOutMidiPorts)[i];
            auto it = std::find_if(FOutputs.begin(), FOutputs.end(), [h](const auto& e) { return e.first == h; });
            if (it == FOutputs.end()) continue;
            closing.push_back(std::move(it->second));
            FOutputs.erase(it);
        }
    }
    // Silenced and closed outside the locks; a port that fails to silence still closes.
    for (auto& port : closing) {
        try {
            port->Reset();
        } catch (...) {
        }
    }
    closing.clear();
}

bool TMidiPlayV::Open() {
    try {
        // The outputs an earlier Open left open are silenced and closed first:
        // forgotten, they would keep sounding out of reach of Stop and AllNotesOff.
        CloseOutputs();
        // The devices open; the list of handles that a playing step reads is
        // then replaced while no step runs.
        TListIntItems opened;
        bool result = true;
        for (int i = 0; i < FPlayDevices->Count(); ++i) {
            int no = (*FPlayDevices)[i]->DeviceNo();
            if (no == -1) no = 0;  // the default output: the first device listed
            TMidiDevice* dev = (no >= 0 && no < FDevices->Count()) ? (*FDevices)[no] : nullptr;
            std::unique_ptr<TMidiOutPort> port;
            if (dev && dev->Backend()) port = dev->Backend()->Open(dev->BackendIndex());
            if (!port) {
                result = false;
                continue;
            }
            int32_t handle;
            {
                std::lock_guard<std::mutex> g(FOutputsLock);
                handle = FNextHandle++;
                FOutputs.emplace_back(handle, std::move(port));
            }
            opened.Add(handle);
        }
        {
            std::unique_lock<std::mutex> step(FStepLock, std::defer_lock);
            if (!OnTimerThread()) step.lock();
            FOutMidiPorts->Assign(opened);
        }
        FOpened = true;
        return result;
    } catch (...) {
        return false;
    }
}

bool TMidiPlayV::Close() {
    std::unique_lock<std::mutex> lk(FControlLock, std::defer_lock);
    if (!OnTimerThread()) lk.lock();
    FTimer->SetEnabled(false);
    EndClick();
    CloseOutputs();  // reset, then closed
    FOpened = false;
    // A play cut short by closing its outputs has ended: Playing turns False
    // and OnStop fires, once, as at the song's end.
    if (FPlaying.exchange(false)) {
        try {
            DoStop();
        } catch (const std::exception& ex) {
            ReportError(ex.what());
        } catch (...) {
            ReportError("unknown error");
        }
    }
    return true;
}

int64_t TMidiPlayV::SendAtUs() const { return OnTimerThread() ? FSendAtUs.load() : -1; }

void TMidiPlayV::SendToHandle(int32_t Handle, uint32_t Msg) {
    const int64_t at = SendAtUs();
    std::lock_guard<std::mutex> g(FOutputsLock);
    for (auto& [h, port] : FOutputs)
        if (h == Handle) {
            if (at >= 0)
                port->ShortMsgAt(Msg, at);
            else
                port->ShortMsg(Msg);
            return;
        }
}

int32_t TMidiPlayV::TrackOutput(int Track) const {
    if (Track < 0 || Track >= FTracks->Count()) return 0;
    const int port = (*FTracks)[Track]->FPort;
    // A port past the chosen devices, or one whose device did not open, drops the message.
    if (port < 0 || port >= FPlayDevices->Count() || port >= FOutMidiPorts->Count()) return 0;
    return (*FOutMidiPorts)[port];
}

void TMidiPlayV::OutShortMsg(int Track, TMidiEventItemShort* Item) {
    if (FSeeked.load() && Item->FSeekNotOut) return;
    // A seek does not resend channel-mode messages: they are no state (a
    // "local control off" would silence a keyboard, a reset undo the chase).
    if (FSeeked.load() && Item->Mode() == emCtrlChange && Item->Tbl(1) >= MidiChannelModeFirst) return;
    const int32_t h = TrackOutput(Track);
    if (h == 0) return;
    SendToHandle(h, Item->FData);
    if (Item->FWait > 0) FWait = Item->FWait;
}

void TMidiPlayV::OutLongMsg(int Track, TMidiEventItemLong* Item) {
    if (FSeeked.load() && Item->FSeekNotOut) return;
    const int32_t h = TrackOutput(Track);
    if (h == 0) return;
    TMidiHdr* hdr;
    {
        std::lock_guard<std::mutex> g(FBufLock);
        hdr = FOutMidiBufList->Add();
        FOutMidiBufPortList->Add(h);
        // An escape ($F7) carries raw bytes to send as they are, without the $F7.
        const int skip = Item->FList.Count() > 0 && Item->FList[0] == 0xF7 ? 1 : 0;
        const int n = Item->FList.Count() - skip;
        try {
            hdr->Data.reset(new uint8_t[n > 0 ? n : 1]);
            for (int i = 0; i < n; ++i) hdr->Data[i] = static_cast<uint8_t>(Item->FList[i + skip]);
            hdr->BufferLength = static_cast<uint32_t>(n);
        } catch (const std::bad_alloc&) {
            hdr->Data.reset();  // an empty message is sent
            hdr->BufferLength = 0;
        }
    }
    {
        // The buffer stays listed until its notice is handled, so it is valid here.
        const int64_t at = SendAtUs();
        std::lock_guard<std::mutex> g(FOutputsLock);
        for (auto& [handle, port] : FOutputs)
            if (handle == h) {
                if (at >= 0)
                    port->LongMsgAt(hdr->Data.get(), hdr->BufferLength, at);
                else
                    port->LongMsg(hdr->Data.get(), hdr->BufferLength);
                break;
            }
    }
    // Every back-end has copied the bytes by now: the buffer is done with.
    FHandle->Post(MM_MOM_DONE, static_cast<uintptr_t>(h), reinterpret_cast<uintptr_t>(hdr));
    FWait = Item->FWait;
}

void TMidiPlayV::WndProc(uint32_t Msg, uintptr_t /*WParam*/, uintptr_t LParam) {
    if (Msg != MM_MOM_DONE) return;
    const auto* hdr = reinterpret_cast<const TMidiHdr*>(LParam);
    std::lock_guard<std::mutex> g(FBufLock);
    const int i = FOutMidiBufList->IndexOf(hdr);
    if (i < 0) return;  // not ours, or already released
    FOutMidiBufList->Delete(i);
    FOutMidiBufPortList->Delete(i);
}

int TMidiPlayV::ProcessNotices() { return FHandle->Dispatch(); }

void TMidiPlayV::OutCtrlChange(int Track, int Status, int CtrlNo, int Value) {
    StoreCtrlChange(Track, Status, CtrlNo, Value);
    const int32_t h = TrackOutput(Track);
    if (h == 0) return;
    const int port = (*FTracks)[Track]->FPort;
    if (port >= FPortConfigs->Count()) return;
    const auto& ctrl = (*FPortConfigs)[port]->Channels(Status & 0x0F).Controls(CtrlNo);
    SendToHandle(h, static_cast<uint32_t>((OutValue(ctrl) << 16) | ((CtrlNo & 0xFF) << 8) | (Status & 0xFF)));
}

void TMidiPlayV::SendShortMsg(int Port, int Status, int Channel, int Data1, int Data2) {
    if (Port < 0 || Port >= FOutMidiPorts->Count()) return;
    const uint32_t msg = ((Data2 & 0xFF) << 16) | ((Data1 & 0xFF) << 8) | ((Status & 0x0F) << 4) | (Channel & 0x0F);
    SendToHandle((*FOutMidiPorts)[Port], msg);
}

void TMidiPlayV::AllNotesOff() {
    for (int i = 0; i < FOutMidiPorts->Count(); ++i)
        for (uint32_t ch = 0; ch < 16; ++ch) {
            // An all-notes-off leaves the notes a pedal holds: the pedals go up first.
            for (int pedal : MidiHoldPedals) SendToHandle((*FOutMidiPorts)[i], 0xB0 | ch | (static_cast<uint32_t>(pedal) << 8));
            SendToHandle((*FOutMidiPorts)[i], 0xB0 | ch | (0x7B << 8));
        }
}

void TMidiPlayV::ResetOutputs() {
    for (int i = 0; i < FOutMidiPorts->Count(); ++i) {
        const int32_t h = (*FOutMidiPorts)[i];
        std::lock_guard<std::mutex> g(FOutputsLock);
        for (auto& [handle, port] : FOutputs)
            if (handle == h) port->Reset();
    }
}

void TMidiPlayV::SetControlGain(int CtrlNo, int Gain, int Mode) {
    FPortConfigs->SetControlGain(CtrlNo, Gain, static_cast<TMidiPortConfigControlMode>(Mode));
}

void TMidiPlayV::SetVolume(int Value) {
    Value = std::clamp(Value, 0, 255);
    FVolume = Value;
    SetControlGain(7, Value, pmRatio);
    SendControlChange(7);
}

void TMidiPlayV::SetPanpot(int Value) {
    Value = std::clamp(Value, 0, 255);
    FPanpot = Value;
    SetControlGain(10, Value, pmPanpod);
    SendControlChange(10);
}

void TMidiPlayV::SetDirectVolume(int Value) {
    Value = std::clamp(Value, 0, 127);
    FDirectVolume = Value;
    SetControlGain(7, Value, pmDirect);
    SendControlChange(7);
}

void TMidiPlayV::SetDirectExpression(int Value) {
    Value = std::clamp(Value, 0, 127);
    FDirectExpression = Value;
    SetControlGain(11, Value, pmDirect);
    SendControlChange(11);
}

void TMidiPlayV::SendControlChange(int ControlNo) {
    // No playback step runs while the master values go out. The step is held
    // off by its lock rather than by stopping the timer: a restarted timer
    // begins a new lap, and every master write would drop the time since the
    // previous step from the play clock (a fade would slow the song down).
    std::unique_lock<std::mutex> lk(FStepLock, std::defer_lock);
    if (!OnTimerThread()) lk.lock();
    for (int p = 0; p < FOutMidiPorts->Count() && p < FPortConfigs->Count(); ++p)
        for (int ch = 0; ch < 16; ++ch)
            SendShortMsg(p, 11, ch, ControlNo, OutValue((*FPortConfigs)[p]->Channels(ch).Controls(ControlNo)));
}

void TMidiPlayV::ClearControlChange() {
    FPortConfigs->ClearControlModes();
}
