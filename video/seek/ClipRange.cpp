/*
 * Keeps a clip list attached to a handle while the movie behind it changes. OpenClipList stores
 * the list in a stream with an empty source; SetCurrentRange moves it out, closes the old clip,
 * opens the new one and puts the list into the stream that results.
 */
#include "video/seek/ClipRange.h"

#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/display/DisplayChoices.h"
#include "video/session/MovieSession.h"
#include "video/stream/EmptySource.h"
#include "video/stream/MovieOpener.h"
#include "video/stream/MpegStream.h"

#include <new>

namespace video {
namespace {

// Stores a source-less stream holding the list in the handle.
std::int32_t StoreEmptyStream(void* handle, std::unique_ptr<ClipList> list)
{
    std::unique_ptr<InputSource> source(new (std::nothrow) EmptySource);
    if (!source)
        return status::kOutOfMemory;
    std::unique_ptr<MpegStream> stream;
    if (const std::int32_t created = MpegStream::Create(std::move(source), 0, stream); created != status::kSuccess)
        return created;
    stream->clips = std::move(list);
    stream->sessionHandle = handle;
    SessionHandle::SetStream(handle, stream.release());
    return status::kSuccess;
}

} // namespace

std::int32_t OpenClipList(void* handle, const ClipEntry* clips, int count, std::uint32_t options)
{
    std::unique_ptr<ClipList> list(new (std::nothrow) ClipList { ClipMap(clips, count), -1, options });
    if (!list)
        return status::kOutOfMemory;
    return StoreEmptyStream(handle, std::move(list));
}

std::int32_t SetCurrentRange(platform::Platform& platform, void* handle, int clip)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    if (!stream || !stream->clips || clip < 0 || clip >= stream->clips->map.Count())
        return status::kNotOpen;
    // Moved out before the close, so that the list can pass to whichever stream the handle holds
    // next.
    std::unique_ptr<ClipList> list = std::move(stream->clips);
    // The host defined the output and the view once, for the whole list: they carry over.
    DisplayChoices display;
    if (MovieSession* session = SessionHandle::Session(handle)) {
        // The player's options replace the stored ones; with no session, the list's own word stays
        // in force.
        list->options = session->Player().Options();
        display = DisplayChoices::Of(session->Binding());
    }
    MovieOpener::Close(handle); // the clip before, with its index
    // Stays at -1 until the open has succeeded, so a failed open leaves no clip entered.
    list->current = -1;
    const ClipEntry& entry = list->map.Clip(clip);
    const std::int32_t opened = MovieOpener(platform).OpenClip(handle, entry.path, list->options);
    if (opened != status::kSuccess) {
        const std::int32_t stored = StoreEmptyStream(handle, std::move(list));
        // The open's status is answered unless storing the empty stream fails as well.
        return stored != status::kSuccess ? stored : opened;
    }
    // The shift is the virtual number of real frame 0: first virtual 100 and first real 40 give
    // 60, and clip 0 gives 0.
    MovieSession& session = *SessionHandle::Session(handle);
    // Frames of clips above 0 are reported in the list's virtual numbers.
    session.Source().SetVirtualShift(list->map.VirtualFrame(clip, 0));
    static_cast<void>(display.ApplyTo(session.Binding()));
    list->current = clip;
    SessionHandle::Stream(handle)->clips = std::move(list);
    return status::kSuccess;
}

} // namespace video
