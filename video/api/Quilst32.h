#pragma once

// The public interface of the movie library libQuilst32.so.
//
// A host binds the library at run time (dlopen, then dlsym by name) and calls these C functions.
// Every stream (MPS...) and player (MPP...) function takes the session handle first and answers
// a status code (video/api/Status.h): negative values are errors, 0x400F.... warnings,
// 0x000F01xx statuses of the work functions. The debug functions (QVP...) and OnMMXBox take no
// handle. All calls come from one host thread; a host must serialise its calls.
//
// Session handle: a block of kSessionHandleSize bytes that the caller owns, zeroes before the
// first call and keeps at the same address until MPSClose has returned. The library keeps its
// stream object at bytes 8-15 and its player object at bytes 24-31 and touches nothing else.
//
// Frame report (the frameInfo of MPSWork and MPPStep), at least 12 bytes; hosts pass 20 zeroed:
//   0  int32  frame number of the frame shown or dropped
//   5  uint8  pictures waiting in the display queue
//   8  uint8  picture coding type: 1 I, 2 P, 3 B
//   9  uint8  best (lowest) strategy level reached so far
//   10 uint8  current strategy level
//   11 uint8  decoded audio frames queued in the output device (255: the movie has no audio)
//
// A playback: zero the handle; MPSOpenAtOffsetNew(handle, path, 0, 0, nullptr, -1);
// MPPSetOptions; MPPDefineWindow; MPPDefineView; MPPSetPlaySpeed(handle, 100, 9999); call
// MPSWork while its low 16 bits are 0x10B, 0x106 or 0x103 (a frame was shown on exactly
// 0x000F0103); MPSClose.
//
// Platform services: a host that built a platform::Platform hands it over with QstSetPlatform
// before its first open, and keeps it alive while sessions exist. Without one, the library
// builds its own on first use from the process environment (PLATFORM_REGISTRY for the registry
// file, PLATFORM_DEBUG_OUTPUT=0 to silence the debugger output on standard error).

#include "video/api/Status.h"

#include <cstddef>
#include <cstdint>

#define QST_EXPORT __attribute__((visibility("default")))

namespace platform {
struct Platform;
}

namespace video {

inline constexpr std::size_t kSessionHandleSize = 64;

// The export table by ordinal. ELF has no ordinals; a host that was written against the numbers
// finds each function by the name given here. Ordinals 37-39 and 49-51 are not assigned.
struct ExportOrdinal {
    int ordinal;
    const char* name;
};

inline constexpr ExportOrdinal kExportOrdinals[] = {
    { 1, "MPPDefineView" },
    { 2, "MPPDefineWindow" },
    { 3, "MPPDrawRectangle" },
    { 4, "MPPDumpContents" },
    { 5, "MPPGetCurrentBitmap" },
    { 6, "MPPGetDisplayMode" },
    { 7, "MPPDefineChromaKey" },
    { 8, "MPPGetOptions" },
    { 9, "MPPDefineSpotLight" },
    { 10, "MPPPause" },
    { 11, "QVPCapture" },
    { 12, "MPPRealize" },
    { 13, "MPPRedrawView" },
    { 14, "MPPReformat" },
    { 15, "MPPRenderAllocateArea" },
    { 16, "MPPRenderFrameBegin" },
    { 17, "MPPRenderFrameEnd" },
    { 18, "MPPRenderFrameInit" },
    { 19, "MPPRenderFrameTerm" },
    { 20, "MPPRenderFreeArea" },
    { 21, "MPPRenderGetAreaAddress" },
    { 22, "MPPSetDisplayMode" },
    { 23, "MPPSetOptions" },
    { 24, "MPPSetPlaySpeed" },
    { 25, "MPPStep" },
    { 26, "QVPDBEnable" },
    { 27, "MPSChopStream" },
    { 28, "MPSClose" },
    { 29, "QVPDBFlags" },
    { 30, "QVPDBLevel" },
    { 31, "QVPDBPrint" },
    { 32, "MPSDumpMacroBlock" },
    { 33, "MPSGetAudioDelay" },
    { 34, "MPSGetBitmap" },
    { 35, "MPSGetInfo" },
    { 36, "MPSGetStats" },
    { 40, "MPSSeek" },
    { 41, "MPSSetAudioDelay" },
    { 42, "MPSUpcodeFrame" },
    { 43, "MPSUpcodeFree" },
    { 44, "MPSWork" },
    { 45, "MPSSeekPhysical" },
    { 46, "MPSOpenAtOffset" },
    { 47, "MPSOpenAtOffsetNew" },
    { 48, "MPSSeekPhysicalNew" },
    { 52, "MPSGetStrategyName" },
    { 53, "OnMMXBox" },
    { 54, "MPSOpenVirtual" },
};

// The name exported under `ordinal`, or null.
constexpr const char* ExportName(int ordinal)
{
    for (const ExportOrdinal& entry : kExportOrdinals) {
        if (entry.ordinal == ordinal)
            return entry.name;
    }
    return nullptr;
}

} // namespace video

// A rectangle: left, top, right, bottom.
struct QstRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The output of MPPDefineWindow: flags (at most 7) and the window or surface.
struct QstWindowSpec {
    std::uint32_t flags;
    void* target;
};

// One entry of a clip list (MPSOpenVirtual); the caller owns the array and its paths and keeps
// them until MPSClose has returned: the clip's path (a file or an address, as for an open), the
// first virtual frame number of the clip, and the first real frame number of the clip in its file.
// Clip 0 maps virtual frames to its own one to one.
struct QstClipEntry {
    const char* path;
    std::int32_t firstVirtual;
    std::int32_t firstReal;
};

// Receives each debug text with the user value given to QVPCapture.
typedef std::int64_t (*QstCaptureFn)(std::uint32_t user, const char* text);

// Receives each line of MPSDumpMacroBlock with the session handle and the caller's user value.
typedef void (*QstDumpLineFn)(void* handle, std::uint32_t user, const char* text);

extern "C" {

// Player family.
QST_EXPORT std::int32_t MPPDefineView(void* handle, const QstRect* view, std::int32_t ignored);
QST_EXPORT std::int32_t MPPDefineWindow(void* handle, const QstWindowSpec* spec);
QST_EXPORT std::int32_t MPPDrawRectangle(void* handle, std::uint32_t colour, std::int32_t centreX, std::int32_t centreY,
    std::int32_t halfWidth, std::int32_t halfHeight);
QST_EXPORT std::int32_t MPPDumpContents(void* handle, const char* path, std::uint32_t flags);
QST_EXPORT std::int32_t MPPGetCurrentBitmap(
    void* handle, std::int32_t type, std::int32_t width, std::int32_t height, void* buffer);
QST_EXPORT std::int32_t MPPGetDisplayMode(void* handle, std::uint32_t* mode);
QST_EXPORT std::int32_t MPPDefineChromaKey(void* handle, const void* chromaKey);
// Stores the option word AND mask.
QST_EXPORT std::int32_t MPPGetOptions(void* handle, std::uint32_t mask, std::uint32_t* options);
QST_EXPORT std::int32_t MPPDefineSpotLight(void* handle, std::int32_t x, std::int32_t y, std::int32_t radius);
QST_EXPORT std::int32_t MPPPause(void* handle, std::int32_t* speed);
QST_EXPORT std::int32_t MPPRealize(void* handle, void* deviceContext, std::int32_t forceBackground);
QST_EXPORT std::int32_t MPPRedrawView(void* handle);
// MPPReformat, MPPRenderFrameTerm and MPPRenderFreeArea do nothing: 0 with a player, else 0x800F001A.
QST_EXPORT std::int32_t MPPReformat(void* handle);
QST_EXPORT std::int32_t MPPRenderAllocateArea(void* handle, std::int32_t ignored);
QST_EXPORT std::int32_t MPPRenderFrameBegin(void* handle, std::int32_t ignored);
QST_EXPORT std::int32_t MPPRenderFrameEnd(void* handle, std::int32_t ignored);
QST_EXPORT std::int32_t MPPRenderFrameInit(void* handle, std::uint32_t* kind, QstRect* rectangle);
QST_EXPORT std::int32_t MPPRenderFrameTerm(void* handle);
QST_EXPORT std::int32_t MPPRenderFreeArea(void* handle);
QST_EXPORT std::int32_t MPPRenderGetAreaAddress(
    void* handle, void* point, std::int32_t* pitch, std::int32_t* count, void** address);
QST_EXPORT std::int32_t MPPSetDisplayMode(void* handle, std::uint32_t mode);
QST_EXPORT std::int32_t MPPSetOptions(void* handle, std::uint32_t mask, std::uint32_t values, void* audioSink);
QST_EXPORT std::int32_t MPPSetPlaySpeed(void* handle, std::int32_t speed, std::int32_t rampStep);
QST_EXPORT std::int32_t MPPStep(void* handle, void* frameInfo);

// Stream family.
QST_EXPORT std::int32_t MPSChopStream(void* handle, std::int32_t unused);
// Frees stream and player; 0x800F001A when the handle holds neither.
QST_EXPORT std::int32_t MPSClose(void* handle);
QST_EXPORT std::int32_t MPSDumpMacroBlock(
    void* handle, std::int32_t frame, std::int32_t macroblock, void* lineCallback, std::uint32_t user);
QST_EXPORT std::int32_t MPSGetAudioDelay(void* handle, std::int32_t* delay);
QST_EXPORT std::int32_t MPSGetBitmap(
    void* handle, std::int32_t type, std::int32_t width, std::int32_t height, void* buffer, std::int32_t frame);
QST_EXPORT std::int32_t MPSGetInfo(void* handle, void* info);
QST_EXPORT std::int32_t MPSGetStats(void* handle, void* stats);
QST_EXPORT std::int32_t MPSSeek(void* handle, std::int32_t frame);
QST_EXPORT std::int32_t MPSSetAudioDelay(void* handle, std::int32_t delay);
QST_EXPORT std::int32_t MPSUpcodeFrame(
    void* handle, std::int32_t frame, std::int32_t value1, std::int32_t value2, std::uint32_t* version);
QST_EXPORT std::int32_t MPSUpcodeFree(void* handle, void* pointer);
QST_EXPORT std::int32_t MPSWork(void* handle, void* frameInfo);
QST_EXPORT std::int32_t MPSSeekPhysical(void* handle, std::uint32_t offset);
// Opens a file name, "file://" name, or "http://" / "gopher://" address. startOffset: where the
// MPEG data begins in the file; options: the option word; indexSubfile -1: the frame index beside
// the movie, else that sub-file of the aggregate file.
QST_EXPORT std::int32_t MPSOpenAtOffset(
    void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options, const char* aggregatePath);
QST_EXPORT std::int32_t MPSOpenAtOffsetNew(void* handle, const char* path, std::uint32_t startOffset,
    std::uint32_t options, const char* aggregatePath, std::int32_t indexSubfile);
QST_EXPORT std::int32_t MPSSeekPhysicalNew(void* handle, std::uint32_t offset, std::int32_t indexSubfile);
QST_EXPORT std::int32_t MPSGetStrategyName(void* handle, std::int32_t level, const char** name);
// Opens a clip list (clips: clipCount QstClipEntry) as one run of virtual frame numbers; no player
// exists until a clip is entered by MPSSeek. 0x800F0011 for an empty list.
QST_EXPORT std::int32_t MPSOpenVirtual(void* handle, const void* clips, std::int32_t clipCount, std::uint32_t options);

// Debug family.
// Routes debug text to `callback` (null: the debugger output) with `user`; answers `user`.
QST_EXPORT std::uint32_t QVPCapture(QstCaptureFn callback, std::uint32_t user);
QST_EXPORT void QVPDBEnable(const char* group, std::int32_t level);
QST_EXPORT std::uint32_t QVPDBFlags(std::uint32_t flags);
QST_EXPORT std::int32_t QVPDBLevel(const char* group);
// Formats at most 511 characters and answers the capture callback's result.
QST_EXPORT std::int64_t QVPDBPrint(const char* format, ...);

// Nonzero when the MMX code paths are to be used.
QST_EXPORT std::int32_t OnMMXBox();

// Hands the library the host's platform services (null: the library's own default).
QST_EXPORT void QstSetPlatform(platform::Platform* platform);

} // extern "C"
