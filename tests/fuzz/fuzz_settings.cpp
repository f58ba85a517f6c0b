// Fuzz target: any bytes given to the config file's parser give settings the menu can
// show, or tk::Error; what is read is written back and read again unchanged.
#include <cstdlib>

#include "game/menu/Settings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto choices = qm::settings::parse(qmfuzz::text(data, size));
        if (qm::settings::parse(qm::settings::format(choices)) != choices) std::abort();
    } catch (const tk::Error&) {
    }
    return 0;
}
