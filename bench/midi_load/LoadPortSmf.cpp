// SPDX-License-Identifier: MIT
// libportsmf: an Alg_seq read from the file (notes paired, times in beats).
#include <cstring>  // allegro.h uses memcpy without including it
#include <stdexcept>

#include <allegro.h>

#include "Loaders.h"

namespace {

class TPortSmfLoader : public TLoader {
public:
    void Prepare(const std::string&) override { FSeq.reset(); }
    TLoadResult Load(const std::string& Path) override
    {
        FSeq = std::make_unique<Alg_seq>(Path.c_str(), true);
        if (FSeq->get_read_error() != alg_no_error)
            throw std::runtime_error("libportsmf cannot read " + Path);
        return {};
    }

private:
    std::unique_ptr<Alg_seq> FSeq;
};

}  // namespace

std::unique_ptr<TLoader> NewPortSmfLoader()
{
    return std::make_unique<TPortSmfLoader>();
}
