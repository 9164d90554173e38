/*
 * Lets tests run file code against a temporary folder and compare the results byte by byte. The
 * fixture points the global folder paths at that folder and collects error texts, and its helpers
 * take paths relative to the folder's root. The free functions fill byte vectors at given offsets,
 * WriteContainer puts such a body behind a file header, and Body cuts the header off again. The
 * recording character is independent of the files and keeps the last values that a session gave
 * it.
 */
#pragma once

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/TestPlatform.h"
#include "game/actors/Heroes.h"
#include "game/maze/SlotCharacter.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::test {

using Bytes = std::vector<std::uint8_t>;

// A test platform with the data folders in a temporary folder and every error box recorded.
class FilesTest : public ::testing::Test {
protected:
    FilesTest()
    {
        const std::string root = env.folder.Prefix();
        engine::DataFolder = root + "DATA\\";
        engine::DataRawFolder = root + "DATARAW\\";
        engine::SavesFolder = root + "SAVES\\";
        engine::AudioFolder = root + "AUDIO\\";
        // The handler answers at once, so a test never waits for a user, and code that reports a
        // fatal error comes back to the test, which can then count the texts.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture's members are
    // gone.
    ~FilesTest() override { engine::ErrorBox::SetHandler(nullptr); }

    std::filesystem::path Path(const std::string& relative) const { return env.folder.Path() / relative; }
    void Write(const std::string& relative, const std::string& text) const { env.folder.Write(relative, text); }
    void WriteBytes(const std::string& relative, const Bytes& bytes) const
    {
        env.folder.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    Bytes Read(const std::string& relative) const
    {
        const std::string text = env.folder.ReadAll(relative);
        return Bytes(text.begin(), text.end());
    }
    // The body of a binary file: what follows its 128-byte header.
    Bytes Body(const std::string& relative) const
    {
        Bytes all = Read(relative);
        // A 142-byte file gives a 14-byte body. A file shorter than the header gives an empty
        // body, and so does one that holds nothing but the header.
        return all.size() < 128 ? Bytes {} : Bytes(all.begin() + 128, all.end());
    }
    // A binary file with the container header and the given body.
    void WriteContainer(const std::string& relative, const char* title, const Bytes& body) const
    {
        {
            // The inner block destroys the file object before the helper returns, so the test can
            // open the same path afterwards.
            engine::BinaryFile file;
            std::filesystem::create_directories(Path(relative).parent_path());
            // A failed assertion leaves this helper but not the test that called it; the test goes
            // on with the failure recorded.
            ASSERT_TRUE(file.Create((Path(relative).parent_path().string() + "/").c_str(),
                Path(relative).filename().string().c_str(), title));
            file.Write(body.data(), body.size());
            ASSERT_TRUE(file.Close());
        }
    }
    // Sets a file's modification time whole seconds from the fixture's start, so that two files
    // given the same age get the same time however long the test takes between them.
    void SetAge(const std::string& relative, int secondsFromNow) const
    {
        std::filesystem::last_write_time(Path(relative), start_ + std::chrono::seconds(secondsFromNow));
    }

    engine::test::TestPlatform env;
    std::vector<std::string> errors;

private:
    // Taken once per fixture and cut down to a whole second, so no fraction of a second gets into
    // the file times computed from it.
    const std::filesystem::file_time_type start_
        = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now());
};

// Writes the lowest byte first: 0x12345678 at offset 0 becomes 78 56 34 12. The vector is not
// grown, so it must already hold offset + 4 bytes.
inline void PutLE32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutLE16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies the characters without a terminating zero or a length; the text must fit into the bytes
// already there.
inline void PutText(Bytes& bytes, std::size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A character that records what the session tells it.
class FakeCharacter : public SlotCharacter {
public:
    bool IsComputerPlayer() const override { return computer; }
    std::uint8_t GetCharacterCode() const override { return code; }
    void SetCharacterCode(std::uint8_t c, const char* file) override
    {
        code = c;
        // The name is copied into a string, so the file argument must not be null.
        model = file;
    }
    std::uint32_t GetColour() const override { return colour; }
    void SetColour(std::uint32_t c) override { colour = c; }
    std::uint32_t GetColumn() const override { return column; }
    std::uint32_t GetRow() const override { return row; }
    // Accepts any cell, as there is no grid here to check it against.
    bool PlaceAtCell(std::uint32_t c, std::uint32_t r) override
    {
        column = c;
        row = r;
        return true;
    }
    void SetName(std::string_view n) override { name = n; }
    void SetController(std::uint8_t c) override { controller = c; }
    // Replaces the whole flag word, so flags set earlier are lost.
    void SetHeroFlags(bool kluft) override { flags = kluft ? kFlagKluft : kFlagZorby; }
    void SetNetworkOwner(std::uint32_t id) override { owner = id; }
    void SetSlotIndex(std::uint32_t s) override { slot = s; }
    void ClearRecentVoiceLines() override { voiceCleared = true; }

    bool computer = false;
    std::uint8_t code = kHeroes[kZorby].code;
    std::string model;
    std::uint32_t colour = 0;
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::string name;
    std::uint8_t controller = 0;
    std::uint32_t flags = 0;
    std::uint32_t owner = 0;
    // Stays 99 until SetSlotIndex is called, which tells a character without a slot from one in
    // slot 0.
    std::uint32_t slot = 99;
    bool voiceCleared = false;
};

} // namespace game::test
