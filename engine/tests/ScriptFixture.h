#pragma once

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/Random.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/Script.h"
#include "engine/script/TextCommandFactory.h"
#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "tests/support/BmpFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::test {

// The pixel that the font of AddTinyFont draws for a character.
inline std::uint16_t GlyphPixel(char c)
{
    const int index = c - 32;
    return static_cast<std::uint16_t>((index % 32 + 1) << 11 | (index / 32 + 1) << 5);
}

// Script texts read from a temporary file with the engine's keywords, over a fresh variable list
// and a generator seeded with 1.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextCommandFactory = &KeywordCommandFactory::Instance();
        VariableList().Clear();
        SeedRandom(1);
    }
    void TearDown() override { VariableList().Clear(); }

    // Opens the screen at 640x480 and adds the font TINY: 1 x 1 pixel cells, 32 columns by 4
    // rows, each cell coloured after its column and row (GlyphPixel).
    void AddTinyFont()
    {
        env.folder.Write("TINY.bmp", testsupport::Bmp24(32, 4, [](int x, int y) {
            return static_cast<std::uint32_t>((x * 8 + 8) << 16 | (y * 4 + 4) << 8);
        }));
        OpenScreen640(env.folder);
        auto* font = new Font(1, 1);
        font->SetName("TINY");
        font->SetFileName("TINY.bmp");
        font->Activate();
        ASSERT_FALSE(font->HasError());
        FontList().Append(font);
    }

    File& Open(const std::string& text)
    {
        env.folder.Write("script.txt", text);
        file = std::make_unique<File>();
        EXPECT_TRUE(file->Open(env.folder.Prefix().c_str(), "script.txt", File::kRead, false));
        return *file;
    }

    IntegerVariable& Variable(const char* name, std::int32_t value)
    {
        auto* variable = new IntegerVariable(name, value);
        VariableList().Append(variable);
        return *variable;
    }

    std::int32_t Value(const char* name) const { return VariableList().Find(name)->GetValue(); }

    std::unique_ptr<Script> ReadScript(const std::string& text)
    {
        auto script = std::make_unique<Script>();
        script->ParseText(Open(text));
        return script;
    }

    // Writes a binary file with the body, then opens it for reading.
    BinaryFile& Stored(const std::function<void(BinaryFile&)>& write)
    {
        binary.reset();
        {
            BinaryFile out;
            EXPECT_TRUE(out.Create(env.folder.Prefix().c_str(), "script.bin", "Script"));
            write(out);
            EXPECT_TRUE(out.Close());
        }
        binary = std::make_unique<BinaryFile>();
        EXPECT_TRUE(binary->Open(env.folder.Prefix().c_str(), "script.bin"));
        return *binary;
    }

    std::string NextToken()
    {
        std::string token;
        file->ReadToken(token, true);
        return token;
    }

    TestPlatform env;
    std::unique_ptr<File> file;
    std::unique_ptr<BinaryFile> binary;
};

} // namespace engine::test
