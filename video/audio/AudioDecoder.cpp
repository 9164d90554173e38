/*
 * Cuts a run of audio packets into complete frames and decodes them into the device. SetQuality
 * has to turn the state on before Feed does anything; the first packet with a readable header then
 * builds the filters and the device. The bit reader walks two runs of bytes, first those carried
 * over and then the pending packet, so a frame may straddle packets. What is still unread after
 * decoding is copied to the carry area for the next call.
 */
#include "video/audio/AudioDecoder.h"

#include "video/audio/SinkDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace video {

namespace {

constexpr double kGain = 32767.0;

// What the reader gets once the bytes in hand and the pending packet are used up: zeros, which
// never sync as an audio header.
constexpr std::uint8_t kDryByte[1] = { 0 };

} // namespace

AudioDecoder::AudioDecoder(platform::WaveOutDevices& devices, platform::Clock& clock)
    : devices_(devices)
    , clock_(clock)
{
    // The reader keeps this object's address for its refills, so the decoder has to stay where it
    // was built.
    reader_.SetRefill(&AudioDecoder::Refill, this);
}

AudioDecoder::~AudioDecoder()
{
    if (state_ != kOff)
        FeedBytes(nullptr, 0); // decodes the complete frames still held
    if (state_ != kOff && device_) {
        device_->Close();
        Reset();
    }
    // Detached last, so that the manager is no longer called while the device is being destroyed.
    if (device_)
        device_->SetStrategyManager(nullptr);
}

std::size_t AudioDecoder::Refill(BitReader& reader, void* user)
{
    auto& self = *static_cast<AudioDecoder*>(user);
    // The pending packet is handed over once and then forgotten; the next refill falls through to
    // the dry byte, so reading past the end yields zeros.
    if (self.pending_ && self.pendingLength_ > 0) {
        reader.SetCurrent(self.pending_);
        const std::size_t length = self.pendingLength_;
        self.pending_ = nullptr;
        self.pendingLength_ = 0;
        return length;
    }
    reader.SetCurrent(kDryByte);
    return sizeof kDryByte;
}

void AudioDecoder::PointAt(const std::uint8_t* data, std::size_t length)
{
    reader_.Reset();
    reader_.current = data;
    reader_.end = data ? data + length : nullptr;
}

std::size_t AudioDecoder::BytesInHand() const
{
    // The dry byte is filler: counting it would report data that no packet delivered.
    if (reader_.current == nullptr || reader_.ChunkStart() == kDryByte)
        return 0;
    return static_cast<std::size_t>(reader_.end - reader_.current);
}

std::size_t AudioDecoder::BytesRemaining() const
{
    // The window holds bitIndex + 1 unread bits and only whole bytes count: a bitIndex of 12 means
    // 13 bits, so 1 byte.
    return static_cast<std::size_t>(reader_.bitIndex + 1) / 8 + BytesInHand() + pendingLength_;
}

int AudioDecoder::Feed(const std::uint8_t* data, std::size_t length, std::uint64_t pts)
{
    if (state_ == kOff)
        return 0;
    // 90 kHz units to milliseconds: a pts of 900000 becomes 10000.
    packetTime_ = static_cast<std::int64_t>(pts / 90);
    // Until the first header is set up, each packet moves the start time; afterwards only the
    // first packet following a Reset does.
    if (firstFrame_ || startFlag_) {
        startTime_ = packetTime_;
        startFlag_ = false;
    }
    if (firstFrame_)
        Setup(data, length);
    // Setup turns audio off when the device cannot be opened.
    if (state_ == kOff)
        return 0;
    FeedBytes(data, length);
    return 0;
}

void AudioDecoder::FeedBytes(const std::uint8_t* data, std::size_t length)
{
    // Without carried bytes the packet is read in place. Otherwise the carried bytes come first
    // and the packet waits for Refill, so that both read as one run.
    if (carryCount_ == 0) {
        PointAt(data, length);
        pending_ = nullptr;
        pendingLength_ = 0;
    } else {
        PointAt(carry_.data(), carryCount_);
        pending_ = data;
        pendingLength_ = data ? length : 0;
    }
    // Until a first header has set up the filters and the device nothing is decoded; the bytes
    // are kept so that a header split across packets is still found.
    if (!firstFrame_)
        DecodeFrames();
    SaveCarryOver();
}

bool AudioDecoder::FindHeader()
{
    reader_.AlignToByte();
    for (;;) {
        // A header takes 4 bytes, so the search stops unless more than that is left; the rest
        // waits for the next packet.
        if (BytesRemaining() <= 4)
            return false;
        // Thirteen one bits: the 12-bit sync word and the ID bit, which is 1 for MPEG-1.
        if (reader_.Peek(13) == 0x1FFF)
            break;
        reader_.Skip(8);
    }
    reader_.Skip(13);
    if (!header_.Parse(reader_)) {
        // A rejected header also ends the decode loop; the bytes behind it are carried over and
        // searched with the next packet.
        header_.frameLength = 0;
        return false;
    }
    return true;
}

void AudioDecoder::Setup(const std::uint8_t* data, std::size_t length)
{
    PointAt(data, length);
    pending_ = nullptr;
    pendingLength_ = 0;
    if (!FindHeader())
        return;
    stereo_ = header_.Stereo();
    frequencyIndex_ = header_.frequencyIndex;
    filters_[0] = std::make_unique<SynthesisFilter>();
    filters_[0]->Init(0, frequencyIndex_, quality_, kGain);
    if (stereo_) {
        filters_[1] = std::make_unique<SynthesisFilter>();
        filters_[1]->Init(1, frequencyIndex_, quality_, kGain);
    }
    const int channels = stereo_ ? 2 : 1;
    const std::uint32_t rate = filters_[0]->OutputRate();
    if (sink_)
        device_ = std::make_unique<SinkDevice>(*sink_, devices_, clock_, channels, rate, packetTime_);
    else
        device_ = std::make_unique<AudioDevice>(devices_, clock_, channels, rate, packetTime_);
    // Open's answers 1 and 0 are stored directly as kPlaying and kOff, so the enum values have to
    // keep matching them.
    if (state_ == kWaitingForDevice)
        state_ = device_->Open(rate);
    if (strategy_)
        device_->SetStrategyManager(strategy_);
    msPerSample_ = 1000.0 / rate;
    // The header was read only for its parameters. FeedBytes points the reader at the bytes again,
    // so the length is cleared to make DecodeFrames find this header anew.
    header_.frameLength = 0;
    firstFrame_ = false;
}

void AudioDecoder::DecodeFrames()
{
    const AudioLayerDecoder::Filters filters = { filters_[0].get(), filters_[1].get() };
    // A nonzero frameLength means the header is already consumed but its frame was incomplete. It
    // survives between packets, so decoding resumes at the frame's body instead of searching for
    // another sync.
    while ((header_.frameLength != 0 || FindHeader())
        && BytesRemaining() >= static_cast<std::size_t>(header_.frameLength)) {
        if (header_.layer == 1)
            layers_.DecodeLayer1(reader_, header_, filters, *device_);
        else
            layers_.DecodeLayer2(reader_, header_, filters, *device_);
        device_->EndFrame();
        if (display_)
            display_->AttemptToDisplay();
        header_.frameLength = 0;
    }
}

void AudioDecoder::SaveCarryOver()
{
    // The unread bytes: those still in the reader's window (from the byte that holds the next
    // unread bit), the rest of the bytes in hand, and a pending packet not reached. Only the last
    // kCarryOverSize of them are kept: a frame is always shorter, so nothing decodable is lost,
    // and the area is never overrun whatever the packets hold.
    const int windowBytes = reader_.bitIndex >= 0 ? reader_.bitIndex / 8 + 1 : 0;
    const std::size_t inHand = BytesInHand();
    const std::size_t total = windowBytes + inHand + pendingLength_;
    // The oldest bytes go first: with 2500 unread bytes, skip is 452 and the last 2048 stay.
    std::size_t skip = total > kCarryOverSize ? total - kCarryOverSize : 0;
    std::size_t count = 0;
    // Skip is used up across the pieces in stream order, so one piece may vanish whole and the
    // next lose only its start.
    auto append = [&](const std::uint8_t* bytes, std::size_t n) {
        const std::size_t dropped = std::min(skip, n);
        skip -= dropped;
        std::memcpy(scratch_.data() + count, bytes + dropped, n - dropped);
        count += n - dropped;
    };
    // The window's highest unread byte is the earliest in the stream. With bitIndex 12 two bytes
    // are taken, bits 15-8 and then bits 7-0.
    for (int i = windowBytes - 1; i >= 0; --i) {
        const auto byte = static_cast<std::uint8_t>(reader_.window >> (8 * i));
        append(&byte, 1);
    }
    if (inHand)
        append(reader_.current, inHand);
    if (pendingLength_)
        append(pending_, pendingLength_);
    // Gathered in scratch first because the reader may still point into carry_, which a direct
    // copy would overwrite while reading it.
    std::memcpy(carry_.data(), scratch_.data(), count);
    carryCount_ = count;
    pending_ = nullptr;
    pendingLength_ = 0;
    reader_.Reset();
}

void AudioDecoder::SetQuality(int quality, AudioSink* sink)
{
    quality = quality ? 1 : 0;
    // Repeating the current quality while audio is on must not disturb playback, so nothing is
    // reset; a sink passed in such a call is ignored.
    if (state_ != kOff && quality == appliedQuality_)
        return;
    if (!sink_)
        sink_ = sink;
    // Bytes from before the switch are discarded, including a frame whose header was already read.
    carryCount_ = 0;
    reader_.Reset();
    header_.frameLength = 0;
    pending_ = nullptr;
    pendingLength_ = 0;
    quality_ = appliedQuality_ = quality;
    if (!device_) {
        // The rate and channels are unknown before the first header, so Setup opens the device
        // later.
        state_ = kWaitingForDevice;
        return;
    }
    // An existing device implies existing filters, since Setup creates both. The output rate is
    // asked for again after Init, and the sample time and device follow it.
    for (int ch = 0; ch < (stereo_ ? 2 : 1); ++ch)
        filters_[ch]->Init(ch, frequencyIndex_, quality_, kGain);
    const std::uint32_t rate = filters_[0]->OutputRate();
    msPerSample_ = 1000.0 / rate;
    state_ = device_->Open(rate);
}

// The filters, the device object and firstFrame_ survive, so a later SetQuality reopens the same
// device without a new Setup. The carried bytes are left for SetQuality to clear.
void AudioDecoder::Reset()
{
    state_ = kOff;
    resync_ = true;
    startFlag_ = true;
    reader_.Reset();
    pending_ = nullptr;
    pendingLength_ = 0;
    header_.frameLength = 0;
}

void AudioDecoder::Flush()
{
    if (device_) {
        device_->Stop();
        device_->Close();
    }
    Reset();
}

void AudioDecoder::Close()
{
    if (device_)
        device_->Close();
    Reset();
}

void AudioDecoder::Describe(char* text, std::size_t size) const
{
    // With no room even for a terminator the text stays untouched.
    if (size == 0)
        return;
    if (firstFrame_) {
        std::snprintf(text, size, "%s", kNoAudioText);
        return;
    }
    header_.Describe(text, size);
}

void AudioDecoder::SetStrategyManager(StrategyFilter* manager)
{
    // Remembered as well, because Setup may create the device only later.
    strategy_ = manager;
    if (device_)
        device_->SetStrategyManager(manager);
}

} // namespace video
