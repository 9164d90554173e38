/*
 * Checks the way from a path to an open movie: SourceChoice picks a file or an internet source by
 * prefix, MovieOpener opens it, finds the MPEG data and places a stream and a player in the
 * caller's handle, and failures come back as status codes. The session lives in the handle and not
 * in the opener, so it outlasts the MovieOpener that made it and must be closed through Close
 * before the handle can be opened again. Temporary files and a loopback HTTP server supply some of
 * the inputs.
 */
#include "video/stream/MovieOpener.h"

#include "LoopbackHttpServer.h"
#include "TestPlatform.h"
#include "platform/WinError.h"
#include "tests/support/FileBytes.h"
#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/player/PlayerOptions.h"
#include "video/stream/FileSource.h"
#include "video/stream/MpegStream.h"
#include "video/stream/SourceChoice.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kOpenDespiteBadStart = video::PlayerOptions::kOpenDespiteBadStart;
using namespace video::status;
using video::MovieOpener;
using video::MpegStream;
using video::SessionHandle;
using video::SourceChoice;

constexpr char kSystemMovie[] = "tests/fixtures/demux/av352x240.mpg";
constexpr char kBareMovie[] = "tests/fixtures/demux/bare320x240.m1v";

TEST(SourceChoice, PicksTheSourceByACaseSensitivePrefix)
{
    struct Case {
        const char* path;
        SourceChoice::Kind kind;
        const char* location;
    };
    const Case cases[] = {
        { "file://movies/a.mpg", SourceChoice::Kind::File, "movies/a.mpg" },
        { "FILE://movies/a.mpg", SourceChoice::Kind::File, "FILE://movies/a.mpg" },
        { "MOVIES\\intro.mpg", SourceChoice::Kind::File, "MOVIES\\intro.mpg" },
        { "http://host/a.mpg", SourceChoice::Kind::Internet, "http://host/a.mpg" },
        { "gopher://host/a.mpg", SourceChoice::Kind::Internet, "gopher://host/a.mpg" },
        { "HTTP://host/a.mpg", SourceChoice::Kind::File, "HTTP://host/a.mpg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const SourceChoice choice = SourceChoice::For(c.path);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.location, c.location);
    }
}

// Holds one session handle that a test's opens and closes share. Since an open handle refuses
// another open, a test that opens repeatedly has to close in between.
class MovieOpenerTest : public ::testing::Test {
protected:
    // Past the first pack there is no sequence header to decode the first pictures with, so opens
    // at an offset pass the option that lets an open succeed without them.
    std::int32_t Open(const std::string& path, std::uint32_t startOffset = 0)
    {
        MovieOpener opener(platform_.Get());
        const std::uint32_t options = startOffset != 0 ? kOpenDespiteBadStart : 0;
        return opener.Open(handle_, path.c_str(), startOffset, options, nullptr, -1);
    }
    // A failed open must leave neither object behind in the handle.
    void ExpectClosed()
    {
        EXPECT_EQ(SessionHandle::Stream(handle_), nullptr);
        EXPECT_EQ(SessionHandle::Player(handle_), nullptr);
    }
    std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = (platform_.Folder() / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed out.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Runs before the members are destroyed, so a session that a failed assertion left open is
    // closed while platform_ still exists.
    void TearDown() override { MovieOpener::Close(handle_); }

    testing_support::TestPlatform platform_ { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    // Zero-filled, which Open takes as a handle with nothing open.
    alignas(8) unsigned char handle_[SessionHandle::kSize] = {};
};

TEST_F(MovieOpenerTest, OpensByPathAndByFileAddress)
{
    struct Case {
        std::string path;
        MpegStream::Kind kind;
    };
    const std::string absolute = std::filesystem::absolute(kSystemMovie).string();
    const Case cases[] = {
        { kSystemMovie, MpegStream::Kind::System },
        { "file://" + absolute, MpegStream::Kind::System },
        { kBareMovie, MpegStream::Kind::BareVideo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(Open(c.path), kSuccess);
        const MpegStream* stream = SessionHandle::Stream(handle_);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetKind(), c.kind);
        EXPECT_EQ(stream->sessionHandle, handle_);
        EXPECT_NE(SessionHandle::Player(handle_), nullptr);
        EXPECT_EQ(MovieOpener::Close(handle_), kSuccess);
        ExpectClosed();
    }
}

TEST_F(MovieOpenerTest, MapsSourceErrors)
{
    const std::string absolute = std::filesystem::absolute(kSystemMovie).string();
    struct Case {
        const char* name;
        std::string path;
        std::int32_t status;
    };
    // The file with a system header holds a pack start code later on, yet is refused: the first
    // start code decides. Bytes that form no start code may precede it, as in the garbage case,
    // where 7, 7, 7 is passed over.
    const Case cases[] = {
        { "missing file", "tests/fixtures/demux/none.mpg", kCannotOpen },
        { "prefix in capitals is part of the name", "FILE://" + absolute, kCannotOpen },
        { "a folder: access denied", platform_.Folder().string(), kAccessDenied },
        { "empty file", WriteTemp("empty.mpg", {}), kNotMpeg },
        { "system header first", WriteTemp("sys.mpg", { 0, 0, 1, 0xBB, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xBA }),
            kNotMpeg },
        { "garbage then a pack", WriteTemp("garbage.mpg", { 7, 7, 7, 0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0, 1 }),
            kSuccess },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(c.path), c.status);
        if (c.status != kSuccess)
            ExpectClosed();
        // Clears the handle for the next case; after a failed open there is nothing to close and
        // the status is ignored.
        MovieOpener::Close(handle_);
    }
}

TEST(FileSource, MapsFileErrorsToStatuses)
{
    namespace winerror = platform::winerror;
    struct Case {
        std::uint32_t error;
        std::int32_t status;
    };
    // Access and sharing errors keep statuses of their own, failures of the system or the device
    // share kFileError, and names that lead to no file give kCannotOpen.
    const Case cases[] = {
        { winerror::kSuccess, kSuccess },
        { winerror::kAccessDenied, kAccessDenied },
        { winerror::kSharingViolation, kSharingViolation },
        { winerror::kTooManyOpenFiles, kFileError },
        { winerror::kReadFault, kFileError },
        { winerror::kFileNotFound, kCannotOpen },
        { winerror::kPathNotFound, kCannotOpen },
        { winerror::kInvalidName, kCannotOpen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(video::FileSource::StatusForError(c.error), c.status);
    }
}

TEST_F(MovieOpenerTest, AStartOffsetPastTheEndFindsNoStream)
{
    // A start at 1 GiB is reported as data that is not MPEG, not as a file error.
    EXPECT_EQ(Open(kSystemMovie, 1u << 30), kNotMpeg);
    ExpectClosed();
    // Inside the file, the MPEG data begin at the offset: here the second pack.
    EXPECT_EQ(Open(kSystemMovie, 32768), kSuccess);
    EXPECT_EQ(SessionHandle::Stream(handle_)->bufferStartPosition, 32768u);
    // Without this close the next open would answer kAlreadyOpen instead of kNotMpeg.
    MovieOpener::Close(handle_);
    // Anywhere else the first start code is a packet's or a picture's: not a stream.
    EXPECT_EQ(Open(kSystemMovie, 5000), kNotMpeg);
}

TEST_F(MovieOpenerTest, RefusesASecondOpenAndAnswersNotOpenAfterClose)
{
    ASSERT_EQ(Open(kSystemMovie), kSuccess);
    const MpegStream* stream = SessionHandle::Stream(handle_);
    EXPECT_EQ(Open(kBareMovie), kAlreadyOpen);
    // The refused open must not replace or close the first movie's stream.
    EXPECT_EQ(SessionHandle::Stream(handle_), stream);
    EXPECT_EQ(MovieOpener::Close(handle_), kSuccess);
    EXPECT_EQ(MovieOpener::Close(handle_), kNotOpen);
}

TEST_F(MovieOpenerTest, OpensAnHttpAddress)
{
    testing_support::LoopbackHttpServer server;
    server.Add("/movie.mpg", { testsupport::ReadFileBytes(kSystemMovie) });
    ASSERT_EQ(Open(server.Url("/movie.mpg")), kSuccess);
    const MpegStream* stream = SessionHandle::Stream(handle_);
    EXPECT_EQ(stream->GetKind(), MpegStream::Kind::System);
    EXPECT_EQ(stream->SourceSize(), testsupport::ReadFileBytes(kSystemMovie).size());
    EXPECT_EQ(stream->BlockSize(), 1024u);
    ASSERT_FALSE(server.Requests().empty());
    const std::string request = server.Requests().front();
    EXPECT_NE(request.find("Accept: */*"), std::string::npos);
    EXPECT_NE(request.find("User-Agent: Quillstone by Cordavine Interactive"), std::string::npos);
    EXPECT_NE(platform_.debugText.find("Loaded wininet.dll\n"), std::string::npos);
    EXPECT_EQ(MovieOpener::Close(handle_), kSuccess);

    // A start offset asks the server for the bytes from there on.
    ASSERT_EQ(Open(server.Url("/movie.mpg"), 32768), kSuccess);
    EXPECT_EQ(SessionHandle::Stream(handle_)->bufferStartPosition, 32768u);
    // The last request is looked at, since the server still holds those of the first open.
    EXPECT_NE(server.Requests().back().find("Range: bytes=32768-"), std::string::npos);
    EXPECT_EQ(MovieOpener::Close(handle_), kSuccess);
}

TEST_F(MovieOpenerTest, NetworkFailuresCannotOpen)
{
    testing_support::LoopbackHttpServer server;
    EXPECT_EQ(Open(server.Url("/absent.mpg")), kCannotOpen); // 404
    ExpectClosed();
    // This failure comes from the connection itself and needs no outside network, unlike the 404
    // above, where a server did answer; both end in the same status.
    EXPECT_EQ(Open("http://127.0.0.1:1/movie.mpg"), kCannotOpen); // nobody listens
    ExpectClosed();
}

} // namespace
