/*
 * Plays one silent block through SDL and checks its completion and the stream position. The
 * callback runs on the audio thread and wakes the test through a condition variable. The done flag
 * follows later, so the test polls for it before it reads the position and closes the stream.
 */
#include "platform/sound/sdl/WaveOutSdl.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// SDL's dummy audio driver runs a real audio thread without any sound hardware.
TEST(WaveOutSdl, PlaysBlocksThroughTheAudioThread)
{
    // Set before the device object exists, so that SDL finds it when it picks a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::WaveOutSdl devices;
    if (devices.Count() == 0)
        GTEST_SKIP() << "SDL audio is not available";
    std::mutex mutex;
    std::condition_variable finished;
    int completions = 0;
    // Declared after the mutex, condition variable and counter the callback refers to, so it is
    // destroyed before them.
    std::unique_ptr<WaveOut> stream;
    ASSERT_EQ(devices.Open(
                  { 22050, 2, 16 },
                  [&](WaveBlock& block) {
                      EXPECT_FALSE(block.done) << "done comes after the callback";
                      std::lock_guard lock(mutex);
                      ++completions;
                      finished.notify_all();
                  },
                  stream),
        waveresult::kOk);
    // 256 frames of 4 bytes (2 channels of 16 bits), hence the position of 256 expected below.
    std::vector<std::uint8_t> data(4 * 256);
    WaveBlock block { data.data(), static_cast<std::uint32_t>(data.size()) };
    ASSERT_EQ(stream->Write(block), waveresult::kOk);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(finished.wait_for(lock, std::chrono::seconds(20), [&] { return completions == 1; }));
    }
    // The audio thread sets `done` once the callback has returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!block.done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(block.done);
    std::uint64_t position = 0;
    ASSERT_EQ(stream->Position(position), waveresult::kOk);
    EXPECT_EQ(position, 256u);
    ASSERT_EQ(stream->Close(), waveresult::kOk);
}

} // namespace
