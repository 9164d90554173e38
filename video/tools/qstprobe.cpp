// qstprobe: opens a movie (file name, file:// or http:// address) the way the library does and
// walks it with the demultiplexer, then prints what it found:
//   type system|video
//   stream 0xe0 video packets 12
//   stream 0xc0 audio packets 30 bytes 10240
//   video pts first 45000 last 63000
//   audio pts first 45000 last 66000
//   video pts list 45000 48600 ...
// Time stamps are 90 kHz ticks. Exit status 1 when the movie cannot be opened.

#include "platform/Environment.h"
#include "platform/process/DebugOutput.h"
#include "video/demux/Demux.h"
#include "video/demux/DemuxListener.h"
#include "video/demux/StartCode.h"
#include "video/stream/FileSource.h"
#include "video/stream/InternetSource.h"
#include "video/stream/MpegStream.h"
#include "video/stream/SourceChoice.h"

#include <cstdio>
#include <vector>

namespace {

// Counts what a movie contains by draining its video side to the end and printing totals. main
// picks an internet or file source, opens it, hands it to an MpegStream and pulls video runs in a
// loop. Audio is not pulled: it arrives through the listener, which adds up payload sizes and
// ignores display requests. Packet counts, stream ids and first and last stamps come from the
// stream's own counters, so they are read only after the loop.
class AudioCounter final : public video::DemuxListener {
public:
    void FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t) override { bytes += payload.size(); }
    void AttemptToDisplay() override { }
    std::size_t bytes = 0;
};

bool IsEndCode(const video::PayloadDescriptor& run)
{
    // The length test comes first, so the start code is read only from a run of exactly four
    // bytes; a longer run that begins with the end code does not match.
    return run.length == 4 && video::ReadStartCode(run.start) == video::MpegStream::kEndCode;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qstprobe <movie path or address>\n");
        return 2;
    }
    platform::DebugOutput debug = platform::DebugOutput::FromEnvironment(platform::Environment::FromProcess());
    const video::SourceChoice choice = video::SourceChoice::For(argv[1]);
    std::unique_ptr<video::InputSource> source;
    if (choice.kind == video::SourceChoice::Kind::Internet)
        source = std::make_unique<video::InternetSource>(debug);
    else
        source = std::make_unique<video::FileSource>();
    const std::int32_t opened = source->Open(choice.location, 0);
    // Only negative values are failures. The cast prints the bit pattern, so -2147467259 shows as
    // 80004005.
    if (opened < 0) {
        std::fprintf(stderr, "qstprobe: cannot open %s: status %08X\n", argv[1], static_cast<unsigned>(opened));
        return 1;
    }
    std::unique_ptr<video::MpegStream> stream;
    // The source is moved into Create and must not be used here afterwards. GetKind is reached
    // only when Create returned 0.
    if (video::MpegStream::Create(std::move(source), 0, stream) != 0
        || stream->GetKind() == video::MpegStream::Kind::Unrecognised) {
        std::fprintf(stderr, "qstprobe: %s is not an MPEG-1 stream\n", argv[1]);
        return 1;
    }
    AudioCounter audio;
    // Must be set before the first fetch, or audio met on the way is missing from the total.
    stream->listener = &audio;
    std::vector<std::uint32_t> videoStamps;
    std::size_t videoBytes = 0;
    std::uint32_t lastPackets = 0;
    for (;;) {
        const video::PayloadDescriptor* run = nullptr;
        if (video::Demux::FetchVideo(*stream, &run) != 0 || !run)
            break;
        // One packet can yield several runs, so a stamp is taken only when the packet count
        // changes: counts 1, 1, 2 give stamps from the first and third runs. A stamp of 0 is left
        // out of the list.
        if (stream->counters.videoPackets != lastPackets) {
            lastPackets = stream->counters.videoPackets;
            if (run->videoTimeStamp != 0)
                videoStamps.push_back(run->videoTimeStamp);
        }
        // An end code stops the walk only if Refill returns 0; otherwise fetching goes on, and the
        // code's four bytes stay out of videoBytes.
        if (IsEndCode(*run) && stream->Refill(0) == 0)
            break;
        if (!IsEndCode(*run))
            videoBytes += run->length;
    }
    const video::DemuxCounters& c = stream->counters;
    // Without a system layer the report ends at the byte total, with no packet or stamp lines.
    if (!stream->HasSystemLayer()) {
        std::printf("type video\nstream video bytes %zu\n", videoBytes);
        return 0;
    }
    std::printf("type system\n");
    for (int id = 0; id < 256; ++id) {
        if (!c.streamIds.test(static_cast<std::size_t>(id)))
            continue;
        if (id == 0xE0)
            std::printf("stream 0x%02x video packets %u bytes %zu\n", id, c.videoPackets, videoBytes);
        else if (id == 0xC0)
            std::printf("stream 0x%02x audio packets %u bytes %zu\n", id, c.audioPackets, audio.bytes);
        else
            std::printf("stream 0x%02x other\n", id);
    }
    if (c.videoTimeStampSeen)
        std::printf("video pts first %u last %u\n", c.firstVideoTimeStamp, c.lastVideoTimeStamp);
    if (c.audioTimeStampSeen)
        std::printf("audio pts first %u last %u\n", c.firstAudioTimeStamp, c.lastAudioTimeStamp);
    std::printf("video pts list");
    for (const std::uint32_t stamp : videoStamps)
        std::printf(" %u", stamp);
    std::printf("\n");
    return 0;
}
