// SPDX-License-Identifier: MIT
// drumstick's file reader: QSmf parses the file and hands each event to its
// signals; it keeps nothing, so the events are counted in the handlers.
#include <drumstick/qsmf.h>

#include <stdexcept>

#include "Loaders.h"

namespace {

using drumstick::File::QSmf;

// One QSmf serves every load. Its signals call the handlers directly, inside readFromFile, so the
// count and the error flag are final when that call returns.
class TDrumstickLoader : public TLoader {
public:
    TDrumstickLoader()
    {
        // signalSMFMetaMisc is left out: it repeats meta events that have a
        // signal of their own.
        auto count = [this] { ++FEvents; };
        // Qt lets a handler take fewer arguments than its signal, so the same lambda without
        // parameters fits all of these. A signal added here must not fire for an event that
        // another one already reports, or that event counts twice.
        QObject::connect(&FSmf, &QSmf::signalSMFNoteOn, count);
        QObject::connect(&FSmf, &QSmf::signalSMFNoteOff, count);
        QObject::connect(&FSmf, &QSmf::signalSMFKeyPress, count);
        QObject::connect(&FSmf, &QSmf::signalSMFCtlChange, count);
        QObject::connect(&FSmf, &QSmf::signalSMFPitchBend, count);
        QObject::connect(&FSmf, &QSmf::signalSMFProgram, count);
        QObject::connect(&FSmf, &QSmf::signalSMFChanPress, count);
        QObject::connect(&FSmf, &QSmf::signalSMFSysex, count);
        QObject::connect(&FSmf, &QSmf::signalSMFSeqSpecific, count);
        QObject::connect(&FSmf, &QSmf::signalSMFMetaUnregistered, count);
        QObject::connect(&FSmf, &QSmf::signalSMFSequenceNum, count);
        QObject::connect(&FSmf, &QSmf::signalSMFforcedChannel, count);
        QObject::connect(&FSmf, &QSmf::signalSMFforcedPort, count);
        QObject::connect(&FSmf, &QSmf::signalSMFText2, count);
        QObject::connect(&FSmf, &QSmf::signalSMFSmpte, count);
        QObject::connect(&FSmf, &QSmf::signalSMFTimeSig, count);
        QObject::connect(&FSmf, &QSmf::signalSMFKeySig, count);
        QObject::connect(&FSmf, &QSmf::signalSMFTempo, count);
        // The end of track counts as an event here, as it does in FloorDecode.
        QObject::connect(&FSmf, &QSmf::signalSMFendOfTrack, count);
        // Only a flag is set; Load throws once the parser has returned, so no exception passes
        // through Qt's signal code.
        QObject::connect(&FSmf, &QSmf::signalSMFError, [this] { FFailed = true; });
    }

    void Prepare(const std::string&) override
    {
        // Without this reset a second Load would add to the first one's count, and one failed file
        // would make every later Load throw.
        FEvents = 0;
        FFailed = false;
    }
    TLoadResult Load(const std::string& Path) override
    {
        FSmf.readFromFile(QString::fromStdString(Path));
        if (FFailed)
            throw std::runtime_error("drumstick cannot read " + Path);
        TLoadResult result;
        result.Events = FEvents;
        return result;
    }

private:
    QSmf FSmf;
    long FEvents = 0;
    bool FFailed = false;
};

}  // namespace

std::unique_ptr<TLoader> NewDrumstickLoader()
{
    return std::make_unique<TDrumstickLoader>();
}
