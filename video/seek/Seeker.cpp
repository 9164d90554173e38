/*
 * Chooses between the exact and the approximate seek and keeps the decoder silent while either
 * runs. Frame 0 has its own path, which restarts the stream and decodes one picture.
 */
#include "video/seek/Seeker.h"

#include "video/api/Status.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/SeekPorts.h"

#include <algorithm>

namespace video {

bool Seeker::ExactAllowed() const
{
    const FrameIndex* index = session_.index.get();
    return index && (!(session_.ports.Options() & SeekPorts::kNoExactSeek) || IndexComplete(*index));
}

std::int32_t Seeker::Seek(std::int32_t frame)
{
    frame = std::max(frame, 0);
    SeekPorts& ports = session_.ports;
    ports.SetOptions(SeekPorts::kSilent, SeekPorts::kSilent);
    std::int32_t result = status::kSuccess;
    if (ExactAllowed()) {
        if (frame != 0) {
            result = exact_.Run(frame);
        } else {
            // The first picture is decoded again from the start, as after the open; the step
            // after the seek shows it.
            ports.RestartAtStart();
            session_.hooks.SetCurrentPicture(0);
            const std::uint32_t stepped = ports.Step(nullptr);
            // Non-negative step statuses, such as picture decoded, become plain success; errors
            // pass through.
            result = static_cast<std::int32_t>(stepped) < 0 ? static_cast<std::int32_t>(stepped) : status::kSuccess;
        }
    }
    // The permission is asked again, so an index lost during the exact attempt also leads here.
    // Other exact errors are returned without a second attempt.
    if (!ExactAllowed() || result == status::kNoFrameIndex)
        result = approximate_.Run(frame);
    ports.SetOptions(SeekPorts::kSilent, 0);
    return result;
}

} // namespace video
