// SPDX-License-Identifier: MIT
// The calls the ALSA output makes of the system's sequencer, behind one seam:
// the kernel's sequencer (AlsaSeqKernel) in a program, a stand-in in the tests,
// which delivers the queued messages on a clock of its own. One object is one
// sequencer client with one queue; the ports of the component live inside it.
// The calls are made under the back-end's lock, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAlsaSeqCalls {
public:
    // A port of another client that takes MIDI messages.
    struct TDestination {
        int Client = 0;
        int Port = 0;
        std::string Name;
        bool Synth = false;  // a synthesizer rather than a port to an external device
        int Voices = 0;
    };

    virtual ~TAlsaSeqCalls() = default;

    // Opens the client under Name with its queue, started (its clock at 0).
    // 0, or a negative error number; the other calls need an opened client.
    virtual int Open(const char* Name) = 0;
    // The other clients' ports that can be written to and subscribed.
    virtual std::vector<TDestination> Destinations() = 0;
    // Makes a port of ours connected to Dest; its number, or a negative error number.
    virtual int CreatePort(const char* Name, int DestClient, int DestPort) = 0;
    virtual void DeletePort(int Port) = 0;
    // Sends a message (a channel message, or a system-exclusive one from its
    // F0) from our Port to its connection: on the queue, delivered when the
    // queue's clock reaches QueueUs, or at once when QueueUs is negative.
    // 0, or a negative error number.
    virtual int Send(int Port, const uint8_t* Bytes, size_t Len, int64_t QueueUs) = 0;
    // Removes every message of Port still waiting on the queue. 0, or a negative error number.
    virtual int DropQueued(int Port) = 0;
    // The queue's clock, in microseconds.
    virtual int64_t QueueUs() = 0;
    // The text of an error number these calls returned.
    virtual std::string ErrorText(int Error) = 0;
};

// The kernel's sequencer (/dev/snd/seq) through the ALSA library.
std::unique_ptr<TAlsaSeqCalls> MakeKernelAlsaSeqCalls();
