#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "toolkit/media/Synth.h"

namespace {

// The audible path, rendered by FluidSynth's file driver in real time instead of a sound
// device: a tune plays, stops, resumes and is replaced without hanging, and sounds.
TEST(Synth, VoicesPlayStopAndResumeOnTheSynthesizer) {
    const auto raw = std::filesystem::temp_directory_path() / ("tk-synth-" + std::to_string(::getpid()) + ".raw");
    tk::media::renderAudioToFile(raw.string());
    // Two seconds of a held middle C at 480 ticks per quarter.
    const std::vector<std::uint8_t> smf = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x00, 0x90, 60, 110, 0x8F, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    auto voice = tk::media::openVoice(smf);
    if (!voice) GTEST_SKIP() << "no soundfont";
    voice->play(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    voice->stop();
    voice->play(300);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    voice->stop();
    auto other = tk::media::openVoice(smf);
    other->play(0);
    voice.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.reset();

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(raw);
    ASSERT_GT(bytes.size(), 4096u);
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    int loud = 0;
    for (std::size_t i = 0; i < bytes.size() / 2; ++i) loud += std::abs(samples[i]) > 1000 ? 1 : 0;
    EXPECT_GT(loud, 100);
}

}  // namespace
