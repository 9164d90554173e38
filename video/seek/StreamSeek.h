#pragma once

#include "video/index/FrameIndex.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/Seeker.h"
#include "video/seek/SessionSeekPorts.h"
#include "video/seek/StepBack.h"

#include <cstdint>
#include <memory>

namespace platform {
struct Platform;
}

namespace video {

class MovieSession;
class MpegStream;

// A stream's frame index and seek machinery, made on its first seek. The index is read from
// beside the movie or built while seeking (bare video streams; a system stream is sought by byte
// position), connected to the session's decoder, and written beside the movie when the stream
// goes.
class StreamSeek {
public:
    StreamSeek(platform::Platform& platform, MovieSession& session, MpegStream& stream);
    StreamSeek(const StreamSeek&) = delete;
    StreamSeek& operator=(const StreamSeek&) = delete;

    // MPSSeek's work once the caller's checks have passed: answers the seek's status.
    [[nodiscard]] std::int32_t Seek(std::int32_t frame);
    // One picture backward (the player's backward play): the picture before the one sought or
    // decoded last, rebuilt and handed to the player to show.
    std::uint32_t BackOne(WorkReport* report);
    const FrameIndex* Index() const { return index_.get(); }
    // After a physical seek: the index is not written, exact seeking is off unless the index is
    // complete, and pictures are numbered from 0 at the new start. With `indexSubfile` >= 0 an
    // index bound to an aggregate is bound to that sub-file instead, which indexes the movie from
    // the new start and is read on the next exact seek.
    void AfterPhysicalSeek(std::int32_t indexSubfile);
    SessionSeekPorts& Ports() { return ports_; }

private:
    MovieSession& session_;
    MpegStream& stream_;
    std::unique_ptr<FrameIndex> index_;
    IndexHooks hooks_;
    SessionSeekPorts ports_;
    SeekSession seekSession_;
    Seeker seeker_;
    StepBack stepBack_;
    std::int32_t next_ = -1; // the frame a seek positioned at, until backward play starts from it
};

} // namespace video
