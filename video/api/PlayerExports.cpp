// The player family of exports.

#include "platform/bytes/LittleEndian.h"
#include "video/api/ExportGuards.h"
#include "video/api/FrameReport.h"
#include "video/api/Quilst32.h"
#include "video/display/ChromaKeyRecord.h"
#include "video/display/CurrentBitmap.h"
#include "video/display/DisplayControl.h"
#include "video/display/KeyedFormatters.h"
#include "video/display/RenderArea.h"
#include "video/player/ContentsDump.h"
#include "video/session/MovieSession.h"
#include "video/stream/MpegStream.h"

#include <span>

using video::FrameReport;
using video::MovieSession;
using video::SessionHandle;
namespace status = video::status;

namespace {

// The cast keeps the bit pattern, so the bytes FF FF FF FF read as -1 and negative coordinates
// survive.
std::int32_t ReadI32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(platform::LoadLE32(bytes));
}

// The picture on screen as the contents dump reads it; empty without one.
std::string PictureText(MovieSession& session)
{
    const auto* shown = static_cast<const video::DecodedPicture*>(session.Player().Context().OnScreen());
    const video::DecoderState& decoder = session.Source().Decoder().State();
    // A chromaBase of 0 counts as no picture, because both chroma views below are placed by that
    // offset.
    if (!shown || shown->chromaBase == 0)
        return {};
    // Chroma has half the luma rows, rounded up: a height of 241 gives (241 + 1) / 2 = 121 rows.
    const std::size_t chromaRows = static_cast<std::size_t>((decoder.height + 1) / 2);
    const std::uint8_t* data = shown->Data();
    video::ContentsDump::PictureView view;
    view.luma = { data + video::DecodedPicture::kDataAt,
        static_cast<std::size_t>(decoder.height) * video::DecodedPicture::kStride };
    view.cb = { data + shown->chromaBase, chromaRows * video::DecodedPicture::kStride };
    // Cb and Cr share rows, with Cr kChromaHalf bytes further along. Its span is shortened by the
    // same amount so that both end at the same byte; the full length would run past the last row.
    view.cr = { data + shown->chromaBase + video::DecodedPicture::kChromaHalf,
        chromaRows * video::DecodedPicture::kStride - video::DecodedPicture::kChromaHalf };
    view.width = decoder.width;
    view.height = decoder.height;
    const video::DisplayBinding& binding = session.Binding();
    // The key test takes Cr before Cb, the reverse of the order in which the views are filled;
    // swapping the two bytes would still compile but test the wrong colour.
    return video::ContentsDump::PictureText(view, [&binding](std::uint8_t y, std::uint8_t cr, std::uint8_t cb) {
        return video::IsChromaKeyed(binding, y, cr, cb);
    });
}

} // namespace

extern "C" {

// The handle is checked before the rectangle, so without a session the answer is kNotOpen even
// when view is null.
std::int32_t MPPDefineView(void* handle, const QstRect* view, std::int32_t)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!view)
        return status::kInvalidState;
    return video::DefineView(session->Binding(), view->left, view->top, view->right, view->bottom);
}

std::int32_t MPPDefineWindow(void* handle, const QstWindowSpec* spec)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!spec)
        return status::kInvalidState;
    return video::DefineWindow(session->Binding(), spec->flags, spec->target);
}

// Only the low 16 bits of colour are used: 0x00123456 is drawn as 0x3456. The rectangle is given
// by its centre and half sizes, not by edges as in QstRect.
std::int32_t MPPDrawRectangle(void* handle, std::uint32_t colour, std::int32_t centreX, std::int32_t centreY,
    std::int32_t halfWidth, std::int32_t halfHeight)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    return video::DrawRectangle(
        session->Binding(), static_cast<std::uint16_t>(colour), centreX, centreY, halfWidth, halfHeight);
}

// Passes the contents on as three functions, so that each text is made when it is called for. They
// hold the bare session pointer and must not outlive the session. A null path dumps nothing and
// still answers kSuccess.
std::int32_t MPPDumpContents(void* handle, const char* path, std::uint32_t flags)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!path)
        return status::kSuccess;
    video::ContentsDump::Parts parts;
    parts.picture = [session] { return PictureText(*session); };
    parts.statistics = [session]() -> std::optional<std::string> {
        video::StreamStats stats;
        session->FillStatistics(stats);
        const video::DecoderState& decoder = session->Source().Decoder().State();
        // A picture count of 0 or below is passed on as 2147483647, the largest int32, so the
        // facts always carry a positive count.
        const video::ContentsDump::SequenceFacts facts { decoder.width, decoder.height, decoder.rate,
            decoder.pictureCount > 0 ? decoder.pictureCount : 2'147'483'647, decoder.bitRate };
        return video::ContentsDump::StatisticsLine(stats, facts, session->Player().Context().Count().perLevel);
    };
    parts.frameLog = [session] { return session->Player().Context().Log().Format(); };
    video::ContentsDump::Append(path, flags, parts);
    return status::kSuccess;
}

std::int32_t MPPGetCurrentBitmap(void* handle, std::int32_t type, std::int32_t width, std::int32_t height, void* buffer)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    // GetCurrentBitmap sees the session only through its binding, so the current picture is
    // refreshed first. MPSGetBitmap relies on this after its seek and step.
    session->View().UpdateCurrentPicture();
    return video::GetCurrentBitmap(session->Binding(), static_cast<std::uint32_t>(type),
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), static_cast<std::uint8_t*>(buffer));
}

std::int32_t MPPGetDisplayMode(void* handle, std::uint32_t* mode)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!mode)
        return status::kInvalidState;
    *mode = static_cast<std::uint32_t>(video::GetDisplayMode(session->Binding()));
    return status::kSuccess;
}

std::int32_t MPPDefineChromaKey(void* handle, const void* chromaKey)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!chromaKey)
        return status::kInvalidState;
    // The span's length is a promise, not a check: the caller's block must hold at least
    // kChromaKeyRecordSize readable bytes, since the bare pointer carries no size.
    const std::span<const std::uint8_t, video::kChromaKeyRecordSize> record(
        static_cast<const std::uint8_t*>(chromaKey), video::kChromaKeyRecordSize);
    return video::DefineChromaKey(session->Binding(), video::ReadChromaKeyRecord(record));
}

// A null options answers kBadArgument, where MPPGetDisplayMode answers kInvalidState for its null
// pointer; hosts may compare exact codes.
std::int32_t MPPGetOptions(void* handle, std::uint32_t mask, std::uint32_t* options)
{
    video::MoviePlayer* player = SessionHandle::Player(handle);
    if (!player)
        return status::kNotOpen;
    if (!options)
        return status::kBadArgument;
    *options = player->Options() & mask;
    return status::kSuccess;
}

std::int32_t MPPDefineSpotLight(void* handle, std::int32_t x, std::int32_t y, std::int32_t radius)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    return video::DefineSpotLight(session->Binding(), x, y, radius);
}

std::int32_t MPPPause(void* handle, std::int32_t* speed)
{
    video::MoviePlayer* player = SessionHandle::Player(handle);
    if (!player)
        return status::kNotOpen;
    // Pause gets a real variable, so the caller may pass a null speed. The old speed is stored
    // whatever the status, and is 0 if Pause leaves it alone.
    int old = 0;
    const auto result = static_cast<std::int32_t>(player->Pause(&old));
    if (speed)
        *speed = old;
    return result;
}

// Without a session this answers 0 and not kNotOpen; the second and third arguments are ignored.
std::int32_t MPPRealize(void* handle, void*, std::int32_t)
{
    MovieSession* session = SessionHandle::Session(handle);
    return session ? video::Realize(session->Binding()) : 0;
}

std::int32_t MPPRedrawView(void* handle)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    return session->View().RedrawNow();
}

std::int32_t MPPReformat(void* handle)
{
    return video::NeedPlayer(handle);
}

std::int32_t MPPRenderAllocateArea(void* handle, std::int32_t)
{
    return video::NeedPlayer(handle);
}

std::int32_t MPPRenderFrameBegin(void* handle, std::int32_t)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    // RenderFrameBegin is given only the binding, so the picture is refreshed before it;
    // MPPRenderFrameEnd does no such refresh.
    session->View().UpdateCurrentPicture();
    return video::RenderFrameBegin(session->Binding());
}

std::int32_t MPPRenderFrameEnd(void* handle, std::int32_t)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    return video::RenderFrameEnd(session->Binding());
}

std::int32_t MPPRenderFrameInit(void* handle, std::uint32_t* kind, QstRect* rectangle)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    int bitmapKind = 0;
    platform::gdi::PixelBox rect;
    const std::int32_t result = video::RenderFrameInit(session->Binding(), bitmapKind, rect);
    if (kind)
        *kind = static_cast<std::uint32_t>(bitmapKind);
    // Position and size become edges: x 10 and width 320 give left 10 and right 330, one past the
    // last column, 329. Both outputs are optional and are written even on an error.
    if (rectangle)
        *rectangle = { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
    return result;
}

std::int32_t MPPRenderFrameTerm(void* handle)
{
    return video::NeedPlayer(handle);
}

std::int32_t MPPRenderFreeArea(void* handle)
{
    return video::NeedPlayer(handle);
}

std::int32_t MPPRenderGetAreaAddress(
    void* handle, void* point, std::int32_t* pitch, std::int32_t* count, void** address)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    if (!point)
        return status::kInvalidState;
    // The point is two 32-bit coordinates, x then y.
    const auto* bytes = static_cast<const std::uint8_t*>(point);
    // Locals take the results so that each output pointer may be null. They start at 0 and null,
    // so a call that sets nothing hands back those values.
    int areaPitch = 0;
    int areaCount = 0;
    std::uint8_t* areaAddress = nullptr;
    const std::int32_t result = video::RenderGetAreaAddress(
        session->Binding(), ReadI32(bytes), ReadI32(bytes + 4), areaPitch, areaCount, areaAddress);
    if (pitch)
        *pitch = areaPitch;
    if (count)
        *count = areaCount;
    if (address)
        *address = areaAddress;
    return result;
}

std::int32_t MPPSetDisplayMode(void* handle, std::uint32_t mode)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    return video::SetDisplayMode(session->Binding(), static_cast<int>(mode));
}

std::int32_t MPPSetOptions(void* handle, std::uint32_t mask, std::uint32_t values, void* audioSink)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!session)
        return status::kNotOpen;
    // The host must pass the address of the AudioSink itself: a cast from void* makes no
    // adjustment, so a derived object whose base lies at another address would be misread.
    session->SetOptions(mask, values, static_cast<video::AudioSink*>(audioSink));
    return status::kSuccess;
}

std::int32_t MPPSetPlaySpeed(void* handle, std::int32_t speed, std::int32_t rampStep)
{
    video::MoviePlayer* player = SessionHandle::Player(handle);
    if (!player)
        return status::kNotOpen;
    player->SetPlaySpeed(speed, rampStep);
    return status::kSuccess;
}

std::int32_t MPPStep(void* handle, void* frameInfo)
{
    video::MoviePlayer* player = SessionHandle::Player(handle);
    const video::MpegStream* stream = SessionHandle::Stream(handle);
    // Errors are negative as int32, as 0x800F001A is with its top bit set, so a positive warning
    // from the seek does not stop the step. The player is then fetched again, because the pointer
    // read above is still null.
    if (!player && stream && stream->clips) {
        // A clip list has no player before a clip is entered: stepping starts at its first frame.
        if (const std::int32_t entered = MPSSeek(handle, 0); entered < 0)
            return entered;
        player = SessionHandle::Player(handle);
    }
    if (!player)
        return status::kNotOpen;
    // The report is read before the step and written after it, so fields that Step leaves alone go
    // back with the values read. It is written even when Step fails.
    video::WorkReport report = FrameReport::Read(frameInfo);
    const auto result = static_cast<std::int32_t>(player->Step(&report));
    FrameReport::Write(frameInfo, report);
    return result;
}

} // extern "C"
