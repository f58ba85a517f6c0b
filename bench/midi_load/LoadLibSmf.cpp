// SPDX-License-Identifier: MIT
// libsmf: smf_load, which keeps every event with its time.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>

#include <cstdlib>
#include <stdexcept>

#include "Loaders.h"

namespace {

class TLibSmfLoader : public TLoader {
public:
    ~TLibSmfLoader() override { Drop(); }

    void Prepare(const std::string&) override { Drop(); }
    TLoadResult Load(const std::string& Path) override
    {
        FSmf = smf_load(Path.c_str());
        if (FSmf == nullptr)
            throw std::runtime_error("libsmf cannot load " + Path);
        TLoadResult result;
        result.Events = 0;
        for (int t = 1; t <= FSmf->number_of_tracks; ++t)
            result.Events += smf_get_track_by_number(FSmf, t)->number_of_events;
        return result;
    }

private:
    // smf_delete takes the events out of a track one at a time from the front
    // of its array, which is quadratic in the track's length (minutes for the
    // big song): the events are freed here first.
    void Drop()
    {
        if (FSmf == nullptr)
            return;
        for (int t = 1; t <= FSmf->number_of_tracks; ++t) {
            smf_track_t* track = smf_get_track_by_number(FSmf, t);
            for (guint i = 0; i < track->events_array->len; ++i) {
                auto* event = static_cast<smf_event_t*>(g_ptr_array_index(track->events_array, i));
                std::free(event->midi_buffer);
                std::free(event);
            }
            g_ptr_array_set_size(track->events_array, 0);
            track->number_of_events = 0;
        }
        smf_delete(FSmf);
        FSmf = nullptr;
    }

    smf_t* FSmf = nullptr;
};

}  // namespace

std::unique_ptr<TLoader> NewLibSmfLoader()
{
    return std::make_unique<TLibSmfLoader>();
}
