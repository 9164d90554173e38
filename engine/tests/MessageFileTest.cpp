/*
 * Looks numbers up in text files, first in the shipped ones for each listed engine code, then in a
 * small written one that tries the parsing rules. LookUp keeps three outcomes apart: text found,
 * no usable entry, and a file that can't be read.
 */
#include "engine/core/MessageFile.h"

#include "engine/core/Base.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MessageFile, ShippedFilesNameEveryEngineCode)
{
    test::TestPlatform env;
    DataFolder = ENGINE_DATA_DIR;
    for (const ErrorCode code : { kErrorUnspecified, kErrorRegisterWindowClass, kErrorFileNotFound, kErrorWrongRecord,
             kErrorFileInvalid, kErrorTextureLoad, kErrorNewerVersion, kErrorListTooLong }) {
        SCOPED_TRACE(code);
        std::string text;
        EXPECT_TRUE(MessageFile::LookUpErrorMessage(code, text));
        EXPECT_FALSE(text.empty());
        const std::string facility = GetFacilityName(FacilityOf(code));
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", FacilityOf(code));
        EXPECT_NE(facility, digits); // a name, not the four-digit fallback
    }
    // The out parameter needs a string that can be written to; the one made here lives until the
    // statement ends, and its content isn't looked at.
    EXPECT_EQ(MessageFile::LookUp(MessageFile::kAppFacilities, 0x2999, *std::make_unique<std::string>()),
        MessageFile::Result::NotFound);
    EXPECT_TRUE(env.messageBox->shown.empty());
}

TEST(MessageFile, HexTokensAndSkippedEntries)
{
    test::TestPlatform env;
    // Codes are hexadecimal with or without 0x. ZZZ is no number, so its line is skipped; 14 has
    // only a comment after it, so its text comes from the next line; 13 ends the file with no text
    // left to take.
    env.folder.Write("DATA/Codes.txt",
        "ZZZ words that are no numbers\n"
        "0x12 twelve\n"
        "  14 # a comment follows the code\n"
        "  text on the next line\n"
        "13\n");
    struct Case {
        std::uint32_t number;
        MessageFile::Result result;
        const char* text;
    };
    const Case cases[] = {
        { 0x12, MessageFile::Result::Found, "twelve" },
        { 0x14, MessageFile::Result::Found, "text on the next line" },
        { 0x13, MessageFile::Result::NotFound, "" }, // an entry without text
        { 0x99, MessageFile::Result::NotFound, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        std::string text;
        EXPECT_EQ(MessageFile::LookUp("Codes.txt", c.number, text), c.result);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(MessageFile::LookUp("Missing.txt", 1, *std::make_unique<std::string>()), MessageFile::Result::Unreadable);
}

} // namespace
} // namespace engine
