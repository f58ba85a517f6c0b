#include "midi/backend/AlsaSeqBackend.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::getenv("QM_MIDI_DEBUG")) snd_lib_error_set_handler(QuietAlsa);
    });
}

class TAlsaPort final : public TMidiOutPort {
public:
    TAlsaPort(snd_seq_t* Seq, int Port, snd_midi_event_t* Parser) : FSeq(Seq), FPort(Port), FParser(Parser) {}
    ~TAlsaPort() override {
        snd_midi_event_free(FParser);
        snd_seq_close(FSeq);  // also removes our port and its connection
    }

    void ShortMsg(uint32_t Msg) override {
        const uint8_t status = Msg & 0xFF;
        if (status < 0x80) return;
        uint8_t bytes[3] = {status, static_cast<uint8_t>((Msg >> 8) & 0x7F), static_cast<uint8_t>((Msg >> 16) & 0x7F)};
        const int hi = status >> 4;
        const long n = (hi == 0xC || hi == 0xD) ? 2 : (status >= 0xF0 ? 1 : 3);
        std::lock_guard<std::mutex> g(FLock);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_midi_event_reset_encode(FParser);
        if (snd_midi_event_encode(FParser, bytes, n, &ev) <= 0 || ev.type == SND_SEQ_EVENT_NONE) return;
        Output(ev);
    }

    void LongMsg(const uint8_t* Data, size_t Len) override {
        if (Len == 0) return;
        std::vector<uint8_t> copy(Data, Data + Len);
        std::lock_guard<std::mutex> g(FLock);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, copy.size(), copy.data());
        Output(ev);
    }

    void Reset() override {
        for (uint32_t ch = 0; ch < 16; ++ch) {
            for (int pedal : MidiHoldPedals) ShortMsg(0xB0 | ch | (static_cast<uint32_t>(pedal) << 8));
            ShortMsg(0xB0 | ch | (123u << 8));  // all notes off
        }
    }

private:
    void Output(snd_seq_event_t& ev) {
        snd_seq_ev_set_source(&ev, FPort);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(FSeq, &ev);  // errors of the send are ignored
    }

    std::mutex FLock;
    snd_seq_t* FSeq;
    int FPort;
    snd_midi_event_t* FParser;
};

}  // namespace

std::vector<TMidiDeviceCaps> TAlsaSeqBackend::Enumerate() {
    SilenceAlsaLog();
    std::vector<TMidiDeviceCaps> out;
    std::vector<TAddr> addrs;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        std::lock_guard<std::mutex> g(FLock);
        FAddrs.clear();
        return out;
    }
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* cinfo;
    snd_seq_port_info_t* pinfo;
    snd_seq_client_info_alloca(&cinfo);
    snd_seq_port_info_alloca(&pinfo);
    snd_seq_client_info_set_client(cinfo, -1);
    while (snd_seq_query_next_client(seq, cinfo) >= 0) {
        const int client = snd_seq_client_info_get_client(cinfo);
        if (client == self || client == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(pinfo, client);
        snd_seq_port_info_set_port(pinfo, -1);
        while (snd_seq_query_next_port(seq, pinfo) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(pinfo);
            const unsigned want = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & want) != want || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            TMidiDeviceCaps c;
            c.Name = snd_seq_port_info_get_name(pinfo);  // the device list cuts it
            const unsigned type = snd_seq_port_info_get_type(pinfo);
            c.Technology = (type & (SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SOFTWARE)) ? MOD_SYNTH : MOD_MIDIPORT;
            c.Voices = snd_seq_port_info_get_synth_voices(pinfo);
            c.Notes = c.Voices;
            c.ChannelMask = 0xFFFF;
            out.push_back(c);
            addrs.push_back(TAddr{client, snd_seq_port_info_get_port(pinfo)});
        }
    }
    snd_seq_close(seq);
    std::lock_guard<std::mutex> g(FLock);
    FAddrs = addrs;
    return out;
}

std::unique_ptr<TMidiOutPort> TAlsaSeqBackend::Open(int Index) {
    SilenceAlsaLog();
    TAddr dest;
    {
        std::lock_guard<std::mutex> g(FLock);
        if (Index < 0 || Index >= static_cast<int>(FAddrs.size())) return nullptr;
        dest = FAddrs[Index];
    }
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
    snd_seq_set_client_name(seq, "Quillmarsh");
    const int port = snd_seq_create_simple_port(seq, "Quillmarsh out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_midi_event_t* parser = nullptr;
    if (port < 0 || snd_seq_connect_to(seq, port, dest.Client, dest.Port) < 0 || snd_midi_event_new(256, &parser) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<TAlsaPort>(seq, port, parser);
}
