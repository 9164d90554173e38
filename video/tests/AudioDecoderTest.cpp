/*
 * Feeds hand-built MPEG audio packets to the decoder and checks the samples that reach a fake
 * sound device. Two measures recur: the number of display attempts, which rises by one per decoded
 * frame, and the number of samples written, which shows the output rate and channel count. Fixture
 * ties the decoder to its devices, clock and display. Its Output() closes the decoder, so packets
 * fed after it would be dropped. The later tests follow the decoder's state through closing,
 * reopening, a missing device and a caller's own sink.
 */
#include "video/audio/AudioDecoder.h"

#include "AudioStreamBuilder.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/sound/NoWaveOut.h"
#include "platform/sound/WaveOutFake.h"
#include "video/audio/AudioTables.h"
#include "video/audio/SinkDevice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using audiotest::HeaderFields;
using Bytes = std::vector<std::uint8_t>;
using video::AudioDecoder;

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Serves as the frame counter of these tests: a frame that is refused, dropped or still incomplete
// leaves it unchanged.
struct CountingDisplay final : video::DisplayAttempt {
    void AttemptToDisplay() override { ++attempts; }
    int attempts = 0;
};

// A decoder on the fake wave-out device; Output() closes it and answers every sample played.
struct Fixture {
    explicit Fixture(int quality = 1)
    {
        decoder.SetDisplay(&display);
        // A null sink selects the wave-out devices. The device itself is opened later, when the
        // first usable frame gives the format.
        decoder.SetQuality(quality, nullptr);
    }
    void Feed(const Bytes& packet, std::uint64_t pts = 0) { decoder.Feed(packet.data(), packet.size(), pts); }
    std::vector<std::int16_t> Output()
    {
        // Closing comes first because it hands the partly filled last buffer to the device;
        // without it the tail of the sound could be missing from Written().
        decoder.Close();
        std::vector<std::int16_t> samples;
        const Bytes& bytes = devices.Written();
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<std::int16_t>(platform::LoadLE16(bytes.data() + i)));
        return samples;
    }
    std::string Description() const
    {
        char text[64];
        decoder.Describe(text, sizeof text);
        return text;
    }

    platform::WaveOutFake devices;
    platform::ManualClock clock;
    CountingDisplay display;
    // Declared last, so that it is built after the devices, clock and display it refers to and
    // destroyed before them.
    AudioDecoder decoder { devices, clock };
};

// The layer I frames of these tests: single channel, 44.1 kHz, 416 bytes, one coded subband.
Bytes Layer1Stream(int frames)
{
    Bytes out;
    // Scale factor and code differ from frame to frame (10 and 20, then 11 and 23), so a lost,
    // repeated or swapped frame changes the output.
    for (int i = 0; i < frames; ++i)
        out = Concat({ out, audiotest::Layer1MonoFrame(2, 5, 10 + i, 20 + 3 * i) });
    return out;
}

TEST(AudioDecoder, Layer1FrameFeedsItsSubbandSamplesToTheFilter)
{
    Fixture f;
    const int allocation = 5;
    const int scaleIndex = 9;
    const std::uint32_t code = 41;
    f.Feed(audiotest::Layer1MonoFrame(3, allocation, scaleIndex, code));
    const std::vector<std::int16_t> decoded = f.Output();

    namespace t = video::audiotables;
    // The expected subband value is worked out from the tables: the code is scaled and shifted for
    // its allocation, then multiplied by the scale factor.
    const float value
        = (code * t::kLayer1Factor[allocation] + t::kLayer1Offset[allocation]) * t::kScaleFactors[scaleIndex];
    struct Recorder final : video::SampleOutput {
        void PutSample(int, std::int16_t sample) override { samples.push_back(sample); }
        std::vector<std::int16_t> samples;
    } expected;
    video::SynthesisFilter filter;
    filter.Init(0, 0, 1, 32767.0);
    for (int block = 0; block < 12; ++block) {
        filter.Inputs()[3] = value;
        filter.Run(expected);
    }
    EXPECT_EQ(decoded, expected.samples);
    // Guards against a match between two silent outputs, which would prove nothing.
    EXPECT_TRUE(std::any_of(decoded.begin(), decoded.end(), [](std::int16_t s) { return s != 0; }));
    EXPECT_EQ(f.display.attempts, 1);
}

TEST(AudioDecoder, ScaleFactorIndex63SilencesTheSubband)
{
    Fixture f;
    f.Feed(Concat({ audiotest::Layer1MonoFrame(0, 14, 63, 20000), audiotest::Layer1MonoFrame(1, 3, 63, 9) }));
    const auto decoded = f.Output();
    // Silence still takes its full time: 384 samples per frame at half the rate give 192, for two
    // frames.
    EXPECT_EQ(decoded.size(), 2u * 192);
    EXPECT_TRUE(std::all_of(decoded.begin(), decoded.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(AudioDecoder, SamplesPerFrame)
{
    struct Case {
        const char* name;
        HeaderFields header;
        int quality;
        std::size_t samplesPerChannel; // for ten frames
        std::size_t channels;
    };
    auto with = [](auto change) {
        HeaderFields h;
        change(h);
        return h;
    };
    const Case cases[] = {
        { "layer II 44.1 kHz quality 1", with([](HeaderFields&) {}), 1, 5760, 2 },
        { "layer II 44.1 kHz quality 0", with([](HeaderFields&) {}), 0, 2880, 2 },
        { "layer II 48 kHz quality 1", with([](HeaderFields& h) { h.frequencyIndex = 1, h.mode = 3; }), 1, 2646, 1 },
        { "layer II 48 kHz quality 0", with([](HeaderFields& h) { h.frequencyIndex = 1, h.mode = 3; }), 0, 1920, 1 },
        { "layer II 32 kHz quality 1", with([](HeaderFields& h) { h.frequencyIndex = 2, h.mode = 2; }), 1, 3969, 2 },
        { "layer II 32 kHz quality 0", with([](HeaderFields& h) { h.frequencyIndex = 2, h.mode = 2; }), 0, 2880, 2 },
        { "layer I 44.1 kHz quality 1", with([](HeaderFields& h) { h.layerCode = 3, h.mode = 3; }), 1, 1920, 1 },
        { "layer I 44.1 kHz quality 0", with([](HeaderFields& h) { h.layerCode = 3, h.mode = 3; }), 0, 960, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.quality);
        Bytes stream;
        for (int i = 0; i < 10; ++i)
            stream = Concat({ stream, audiotest::SilentFrame(c.header) });
        f.Feed(stream);
        EXPECT_EQ(f.display.attempts, 10);
        // Output() holds the channels interleaved, so the count per channel is multiplied by the
        // number of channels.
        EXPECT_EQ(f.Output().size(), c.samplesPerChannel * c.channels);
    }
}

TEST(AudioDecoder, FrameSplitAcrossPacketsDecodesOnce)
{
    const Bytes stream = Layer1Stream(4);
    Fixture whole;
    whole.Feed(stream);
    const auto expected = whole.Output();
    ASSERT_EQ(expected.size(), 4u * 192);

    // The stream is 4 * 416 = 1664 bytes. The cuts fall inside the first header, just behind it,
    // within a frame, around the first frame boundary, and one byte before the end.
    for (std::size_t split : { 1, 2, 3, 4, 5, 6, 200, 415, 416, 417, 1000, 1663 }) {
        SCOPED_TRACE(split);
        Fixture f;
        f.Feed(Bytes(stream.begin(), stream.begin() + split));
        f.Feed(Bytes(stream.begin() + split, stream.end()));
        EXPECT_EQ(f.display.attempts, 4);
        EXPECT_EQ(f.Output(), expected);
    }
    // Tiny packets: every frame spans dozens of them. The first header is set up from a packet
    // that holds it whole.
    Fixture tiny;
    for (std::size_t at = 0; at < stream.size(); at += 5)
        tiny.Feed(Bytes(stream.begin() + at, stream.begin() + std::min(at + 5, stream.size())));
    EXPECT_EQ(tiny.Output(), expected);
}

// A refused header stops the decoding of the packet that holds it; the next packet resumes the
// search just after it, past bytes that do not sync.
TEST(AudioDecoder, ResumesAfterARefusedHeader)
{
    HeaderFields layer3;
    layer3.layerCode = 1;
    Fixture f;
    f.Feed(Layer1Stream(2));
    EXPECT_EQ(f.display.attempts, 2);
    // The packet holds two stray bytes, a layer III header that is refused, filler and a good
    // frame. Everything behind the refused header waits, so the count stays at 2.
    f.Feed(Concat({ Bytes { 0x12, 0x34 }, audiotest::HeaderBytes(layer3), Bytes(50, 0x55),
        audiotest::Layer1MonoFrame(0, 4, 20, 7) }));
    EXPECT_EQ(f.display.attempts, 2);
    // Two more frames decode here: the one left waiting by the previous packet, then the one in
    // this packet.
    f.Feed(audiotest::Layer1MonoFrame(0, 4, 20, 9));
    EXPECT_EQ(f.display.attempts, 4);
    EXPECT_EQ(f.Output().size(), 4u * 192);
}

// A refused header near the start of a long packet leaves more unread bytes than the carry-over
// area holds: only the last 2048 are kept, and a frame among them still decodes.
TEST(AudioDecoder, CarryOverAreaIsNeverOverrun)
{
    HeaderFields layer3;
    layer3.layerCode = 1;
    const Bytes refused = audiotest::HeaderBytes(layer3);
    const Bytes frame = audiotest::Layer1MonoFrame(1, 6, 12, 100);
    Fixture f;
    // The packet ends three bytes into a header, too few to judge it, so those bytes are carried
    // over.
    f.Feed(Concat({ Layer1Stream(1), Bytes(refused.begin(), refused.begin() + 3) }));
    EXPECT_EQ(f.display.attempts, 1);
    EXPECT_LE(f.decoder.CarryOverCount(), AudioDecoder::kCarryOverSize);
    // The rest of the refused header, then 6000 bytes that are carried over unread.
    f.Feed(Concat({ Bytes(refused.begin() + 3, refused.end()), Bytes(5000, 0x33), frame, Bytes(584, 0) }));
    EXPECT_EQ(f.display.attempts, 1);
    EXPECT_EQ(f.decoder.CarryOverCount(), AudioDecoder::kCarryOverSize);
    f.Feed(frame);
    EXPECT_EQ(f.display.attempts, 3);
    EXPECT_EQ(f.Output().size(), 3u * 192);
}

// The channel count is fixed at the first frame; frames with another layout still decode safely:
// a channel without a filter is dropped, a filter without a channel plays silence.
TEST(AudioDecoder, FramesWithAnotherChannelLayoutDecodeSafely)
{
    HeaderFields mono;
    mono.mode = 3;
    // Index 10 is 192 kbit/s in layer II, a rate allowed for both single channel and stereo.
    mono.bitRateIndex = 10;
    HeaderFields stereo;
    stereo.bitRateIndex = 10;
    {
        Fixture f;
        // The mono frame comes first and fixes one output channel, so the stereo frame adds 576
        // samples like the others.
        f.Feed(Concat({ audiotest::SilentFrame(mono), audiotest::SilentFrame(stereo), audiotest::SilentFrame(mono) }));
        EXPECT_EQ(f.display.attempts, 3);
        EXPECT_EQ(f.Output().size(), 3u * 576);
    }
    {
        Fixture f;
        f.Feed(Concat({ audiotest::SilentFrame(stereo), audiotest::SilentFrame(mono), Layer1Stream(1) }));
        EXPECT_EQ(f.display.attempts, 3);
        EXPECT_EQ(f.Output().size(), 2u * (2 * 576 + 192));
    }
}

TEST(AudioDecoder, Layer3StreamOpensNoDevice)
{
    HeaderFields layer3;
    layer3.layerCode = 1;
    layer3.bitRateIndex = 9;
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Feed(Concat({ audiotest::HeaderBytes(layer3), Bytes(413, 0) }));
    EXPECT_EQ(f.devices.Opens(), 0);
    // The device object is made for the first frame that can be decoded, so with refused headers
    // alone there is none, and the description stays at the no-audio text.
    EXPECT_EQ(f.decoder.Device(), nullptr);
    EXPECT_EQ(f.display.attempts, 0);
    EXPECT_EQ(f.Description(), video::kNoAudioText);
}

TEST(AudioDecoder, DescribesTheLastHeader)
{
    Fixture f;
    EXPECT_EQ(f.Description(), "NO Audio Encountered");
    HeaderFields h;
    h.bitRateIndex = 11;
    h.mode = 1;
    // A protection bit of 0 means that a checksum follows the header, which the description shows
    // as CSUM.
    h.protection = 0;
    h.crc = 0x1234;
    f.Feed(Concat({ audiotest::SilentFrame(h), audiotest::SilentFrame(h) }));
    EXPECT_EQ(f.display.attempts, 2);
    EXPECT_EQ(f.Description(), "Layer II joint stereo 44.1 kHz 224 kbit/s [CSUM,ORIG]");
}

TEST(AudioDecoder, AudioOffAndOnReopensTheSameDeviceWithANewStartTime)
{
    Fixture f;
    EXPECT_EQ(f.decoder.State(), AudioDecoder::kWaitingForDevice);
    const Bytes stream = Layer1Stream(2);
    // Time stamps count at 90 kHz, so 90000 becomes a start time of 1000 ms.
    f.Feed(stream, 90'000);
    ASSERT_EQ(f.decoder.State(), AudioDecoder::kPlaying);
    EXPECT_EQ(f.decoder.StartTime(), 1'000);
    video::AudioDevice* device = f.decoder.Device();
    ASSERT_NE(device, nullptr);
    f.decoder.ClearResync();
    // With the resync request cleared, a later time stamp no longer moves the start time.
    f.Feed(stream, 180'000);
    EXPECT_EQ(f.decoder.StartTime(), 1'000);

    f.decoder.Close();
    EXPECT_EQ(f.decoder.State(), AudioDecoder::kOff);
    // Closing asks for a resync, which is why the first packet after reopening sets a new start
    // time: 360000 / 90 = 4000.
    EXPECT_TRUE(f.decoder.ResyncRequested());
    EXPECT_FALSE(device->IsOpen());
    f.Feed(stream, 270'000); // dropped while audio is off
    EXPECT_EQ(f.display.attempts, 4);

    // The quality is the same as before, but audio is off, so the call reopens the existing device
    // at once without waiting for a frame.
    f.decoder.SetQuality(1, nullptr);
    EXPECT_EQ(f.decoder.State(), AudioDecoder::kPlaying);
    EXPECT_EQ(f.decoder.Device(), device);
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(f.devices.Opens(), 2);
    f.Feed(stream, 360'000);
    EXPECT_EQ(f.decoder.StartTime(), 4'000);
    EXPECT_EQ(f.display.attempts, 6);
}

TEST(AudioDecoder, QualityChangeReopensAtTheNewRate)
{
    Fixture f(1);
    f.Feed(Layer1Stream(1));
    ASSERT_EQ(f.decoder.Device()->Rate(), 22050u);
    // 22050 samples per second are 22.05 per millisecond.
    EXPECT_DOUBLE_EQ(f.decoder.MsPerSample(), 1 / 22.05);
    f.decoder.SetQuality(1, nullptr); // unchanged: nothing happens
    EXPECT_EQ(f.devices.Opens(), 1);
    f.decoder.SetQuality(0, nullptr);
    // The change takes effect inside SetQuality, before another packet arrives.
    EXPECT_EQ(f.devices.Opens(), 2);
    EXPECT_EQ(f.decoder.Device()->Rate(), 11025u);
    EXPECT_DOUBLE_EQ(f.decoder.MsPerSample(), 1 / 11.025);
    EXPECT_EQ(f.decoder.State(), AudioDecoder::kPlaying);
}

TEST(AudioDecoder, WithoutADeviceTheVideoPlaysOnSilently)
{
    platform::NoWaveOut devices;
    platform::ManualClock clock;
    AudioDecoder decoder(devices, clock);
    decoder.SetQuality(1, nullptr);
    const Bytes stream = Layer1Stream(2);
    decoder.Feed(stream.data(), stream.size(), 0);
    // The first frame tries to open a device, and the failure turns audio off; the next packet is
    // then ignored.
    EXPECT_EQ(decoder.State(), AudioDecoder::kOff);
    decoder.Feed(stream.data(), stream.size(), 0);
    // The device object remains after the failed open, and -1 is its answer when no played
    // position is known.
    EXPECT_EQ(decoder.Device()->QueuedBlocks(), -1);
}

TEST(AudioDecoder, PlaysThroughTheCallersSink)
{
    struct Sink final : video::AudioSink {
        void Stop() override { ++stops; }
        // Returning 0 reports a successful start, on which the decoder goes to kPlaying.
        std::uint32_t Start(const video::SinkFormat& format, video::SinkCallback, void*) override
        {
            channels = format.Channels();
            return 0;
        }
        int stops = 0;
        int channels = 0;
    } sink;
    // No wave-out device can open here, so the playing state below can come only from the sink.
    platform::NoWaveOut devices;
    platform::ManualClock clock;
    {
        // The inner scope destroys the decoder before the stops are counted, while the sink it
        // calls still exists.
        AudioDecoder decoder(devices, clock);
        decoder.SetQuality(1, &sink);
        const Bytes stream = Layer1Stream(1);
        decoder.Feed(stream.data(), stream.size(), 0);
        EXPECT_EQ(decoder.State(), AudioDecoder::kPlaying);
        EXPECT_NE(dynamic_cast<video::SinkDevice*>(decoder.Device()), nullptr);
        EXPECT_EQ(sink.channels, 1);
    }
    EXPECT_GE(sink.stops, 2); // before the start, and when the decoder went away
}

} // namespace
