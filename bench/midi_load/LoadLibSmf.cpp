// libsmf: smf_load, which keeps every event with its time.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>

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
    void Drop()
    {
        if (FSmf != nullptr)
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
