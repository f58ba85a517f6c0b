// SPDX-License-Identifier: MIT
// The seam's calls made of the kernel's sequencer through the ALSA library.
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <mutex>

#include "midi/backend/AlsaSeqCalls.h"

namespace {

// Drives one ALSA sequencer client that turns raw MIDI bytes into sequencer events. Open creates
// the handle, the encoder and the running queue that the other calls rely on, so it must succeed
// first. Destinations lists what can be connected, CreatePort makes a source port subscribed to
// one of those, and Send addresses its event to that port's subscribers. Timed events wait on the
// queue, whose clock QueueUs reads in the same microseconds Send takes.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The handler is global to the ALSA library, so it is installed once per process; the environment
// variable counts only as it stands at the first Open.
void SilenceAlsaLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::getenv("QM_MIDI_DEBUG")) snd_lib_error_set_handler(QuietAlsa);
    });
}

// Splits microseconds into whole seconds and the remaining nanoseconds: 2500000 gives 2 s and
// 500000000 ns. Us must not be negative, as both fields are unsigned.
snd_seq_real_time_t RealTime(int64_t Us) {
    snd_seq_real_time_t t;
    t.tv_sec = static_cast<unsigned>(Us / 1000000);
    t.tv_nsec = static_cast<unsigned>(Us % 1000000 * 1000);
    return t;
}

class TKernelSeq final : public TAlsaSeqCalls {
public:
    ~TKernelSeq() override {
        if (FParser) snd_midi_event_free(FParser);
        if (FSeq) snd_seq_close(FSeq);  // also removes our ports, their connections and the queue
    }

    int Open(const char* Name) override {
        SilenceAlsaLog();
        int err = snd_seq_open(&FSeq, "default", SND_SEQ_OPEN_OUTPUT, 0);
        if (err < 0) {
            // Keeps the destructor from closing a handle that was never opened. Later failures
            // leave what was made to the destructor.
            FSeq = nullptr;
            return err;
        }
        snd_seq_set_client_name(FSeq, Name);
        if ((err = snd_midi_event_new(256, &FParser)) < 0) return err;
        if ((FQueue = snd_seq_alloc_named_queue(FSeq, Name)) < 0) return FQueue;
        if ((err = snd_seq_start_queue(FSeq, FQueue, nullptr)) < 0) return err;
        // Starting the queue only puts an event in the library's output buffer; without this drain
        // the clock would not start.
        return snd_seq_drain_output(FSeq) < 0 ? -EIO : 0;
    }

    std::vector<TDestination> Destinations() override {
        std::vector<TDestination> out;
        const int self = snd_seq_client_id(FSeq);
        snd_seq_client_info_t* cinfo;
        snd_seq_port_info_t* pinfo;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        // The queries look for the next higher number, so -1 lets client 0, and below port 0, be
        // found.
        snd_seq_client_info_set_client(cinfo, -1);
        while (snd_seq_query_next_client(FSeq, cinfo) >= 0) {
            const int client = snd_seq_client_info_get_client(cinfo);
            if (client == self || client == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(pinfo, client);
            snd_seq_port_info_set_port(pinfo, -1);
            while (snd_seq_query_next_port(FSeq, pinfo) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(pinfo);
                // Both bits are required: one permits writing, the other permits the subscription
                // CreatePort makes.
                const unsigned want = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
                if ((caps & want) != want || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
                const unsigned type = snd_seq_port_info_get_type(pinfo);
                out.push_back(TDestination{client, snd_seq_port_info_get_port(pinfo), snd_seq_port_info_get_name(pinfo),
                                           (type & (SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SOFTWARE)) != 0,
                                           snd_seq_port_info_get_synth_voices(pinfo)});
            }
        }
        return out;
    }

    int CreatePort(const char* Name, int DestClient, int DestPort) override {
        const int port = snd_seq_create_simple_port(FSeq, Name, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) return port;
        const int err = snd_seq_connect_to(FSeq, port, DestClient, DestPort);
        if (err < 0) {
            // A failed connection leaves no port behind, since the caller gets only the error
            // number.
            snd_seq_delete_simple_port(FSeq, port);
            return err;
        }
        return port;
    }

    void DeletePort(int Port) override { snd_seq_delete_simple_port(FSeq, Port); }

    int Send(int Port, const uint8_t* Bytes, size_t Len, int64_t QueueUs) override {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // Reads the first byte unchecked, so Len must be at least 1. A system-exclusive event only
        // points at Bytes and bypasses the encoder.
        if (Bytes[0] == 0xF0) {
            snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(Len), const_cast<uint8_t*>(Bytes));
        } else {
            // Forgets any partial message or running status from an earlier call, so each message
            // must carry its own status byte.
            snd_midi_event_reset_encode(FParser);
            if (snd_midi_event_encode(FParser, Bytes, static_cast<long>(Len), &ev) <= 0 || ev.type == SND_SEQ_EVENT_NONE)
                return -EINVAL;
        }
        snd_seq_ev_set_source(&ev, Port);
        snd_seq_ev_set_subs(&ev);
        if (QueueUs < 0) {
            snd_seq_ev_set_direct(&ev);
        } else {
            const snd_seq_real_time_t at = RealTime(QueueUs);
            // The 0 marks the time as absolute on the queue, not relative to now.
            snd_seq_ev_schedule_real(&ev, FQueue, 0, &at);
        }
        // Bypasses the output buffer, so no drain is needed. Success may be a positive count,
        // which becomes 0.
        const int err = snd_seq_event_output_direct(FSeq, &ev);
        return err < 0 ? err : 0;
    }

    int DropQueued(int Port) override {
        snd_seq_remove_events_t* rm;
        snd_seq_remove_events_alloca(&rm);
        snd_seq_remove_events_set_queue(rm, FQueue);
        snd_seq_remove_events_set_condition(rm, SND_SEQ_REMOVE_OUTPUT);
        (void)Port;  // the queue is the component's; its ports are reset together
        return snd_seq_remove_events(FSeq, rm);
    }

    int64_t QueueUs() override {
        snd_seq_queue_status_t* st;
        snd_seq_queue_status_alloca(&st);
        if (snd_seq_get_queue_status(FSeq, FQueue, st) < 0) return 0;
        const snd_seq_real_time_t* t = snd_seq_queue_status_get_real_time(st);
        // Widened before multiplying, because 32 bits would overflow from 4295 seconds on.
        return static_cast<int64_t>(t->tv_sec) * 1000000 + t->tv_nsec / 1000;
    }

    std::string ErrorText(int Error) override { return snd_strerror(Error); }

private:
    snd_seq_t* FSeq = nullptr;
    snd_midi_event_t* FParser = nullptr;
    int FQueue = -1;
};

}  // namespace

std::unique_ptr<TAlsaSeqCalls> MakeKernelAlsaSeqCalls() { return std::make_unique<TKernelSeq>(); }
