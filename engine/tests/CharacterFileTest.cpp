/*
 * Tests the reader that turns a character's text file into an Anim3D of snippets and transitions,
 * and the binary cache it keeps beside the text. Text goes through ParseText alone, or through
 * ReadCharacterFile, which picks the text or the cache by their time stamps and does not cache a
 * text with mistakes. Save and Load are also driven directly, so that single bytes of a record can
 * be compared or spoilt. The tests share a fixture that holds a folder for the files and collects
 * the text of error boxes. The last test reads the character files of the art folder.
 */
#include "engine/anim3d/CharacterFile.h"

#include "engine/anim3d/Anim3D.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/testing/TestPlatform.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

// The container's header and version bytes come before the body.
constexpr std::size_t kBodyOffset = 128;

// Mixes the forms the reader must cope with: a comment, a stray semicolon, names and references in
// mixed case, a frame of 15.5, and targets written as a sign, a letter or a word. TARGET3 is left
// out of both transitions so that its default is seen.
constexpr const char* kTwoSnippets = R"(# a small character
CHARACTER Tester {
  SNIPPETS { 2
    SNIPPET Idle { START 0 STOP 10 LOOPMODE LOOP }
    ;
    SNIPPET Run { START 11 STOP 20 LOOPMODE PING-PONG
      TRANSITIONS { FRAME 12 TRANSITION 0 FRAME 15.5 TRANSITION 1 FRAME 18 TRANSITION 0 } }
  }
  TRANSITIONS { 2
    TRANSITION RunToIdle { START 21 STOP 24 TARGETSNIPPET idle ENTRYFRAME 2 TARGET1 * TARGET2 U }
    TRANSITION Back { START 25 STOP 25 TARGETSNIPPET RUN ENTRYFRAME 11 TARGET1 BLANK TARGET4 W }
  }
}
)";

// Gives each test its own folder and an error-box handler that records the text and answers at
// once, so nothing waits for a click. Parse, Saved and LoadBody reach the text reader, the writer
// and the cache reader one at a time, without the choice that ReadCharacterFile makes between the
// files.
class CharacterFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            boxes.push_back(text);
            return ErrorBox::kAnswerGoOn;
        });
    }
    // The handler holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { ErrorBox::SetHandler(nullptr); }

    // Parses the text after "CHARACTER name" as the reader does; the file stays for inspection.
    std::unique_ptr<Anim3D> Parse(const std::string& block)
    {
        env.folder.Write("block.met", block);
        text = std::make_unique<File>();
        EXPECT_TRUE(text->Open(env.folder.Prefix().c_str(), "block.met", File::kRead, false));
        auto anim = std::make_unique<Anim3D>("T");
        anim->ParseText(*text);
        return anim;
    }

    // Returns the bytes Save produces without the container's first 128, so that two animations
    // can be compared as strings. The inner scope ends the writer's life before the file is read
    // back.
    std::string Saved(Anim3D& anim)
    {
        {
            BinaryFile out;
            EXPECT_TRUE(out.Create(env.folder.Prefix().c_str(), "saved.tmt", kCharacterCacheTitle));
            anim.Save(out);
            EXPECT_TRUE(out.Close());
        }
        return env.folder.ReadAll("saved.tmt").substr(kBodyOffset);
    }

    // Wraps the given bytes in a valid container under the cache's title, so a refusal can only
    // come from the body. The returned object may carry an error, which the caller checks, and
    // body.tmt stays in the folder for a later ReadCharacterFile.
    std::unique_ptr<Anim3D> LoadBody(const std::string& body)
    {
        {
            BinaryFile out;
            EXPECT_TRUE(out.Create(env.folder.Prefix().c_str(), "body.tmt", kCharacterCacheTitle));
            out.Write(body.data(), body.size());
            EXPECT_TRUE(out.Close());
        }
        BinaryFile in;
        EXPECT_TRUE(in.Open(env.folder.Prefix().c_str(), "body.tmt"));
        auto anim = std::make_unique<Anim3D>();
        anim->Load(in);
        return anim;
    }

    void SetTime(const char* name, int secondsFromBase) const
    {
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(env.folder.Path() / name, base + std::chrono::seconds(secondsFromBase));
    }
    bool Exists(const char* name) const { return std::filesystem::exists(env.folder.Path() / name); }

    test::TestPlatform env;
    std::unique_ptr<File> text;
    std::vector<std::string> boxes;
};

TEST_F(CharacterFileTest, ReadsEveryFieldOfTheText)
{
    env.folder.Write("HERO.met", kTwoSnippets);
    std::unique_ptr<Anim3D> anim;
    std::string syntax;
    // The model's name only lends its stem: HERO.x leads to HERO.met for the text and HERO.tmt for
    // the cache.
    ReadCharacterFile(env.folder.Prefix(), "HERO.x", anim, &syntax);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(syntax, "");
    EXPECT_EQ(anim->GetName(), "TESTER");
    ASSERT_EQ(anim->snippets.size(), 2u);
    const Snippet& run = anim->snippets[1];
    EXPECT_EQ(run.GetName(), "RUN");
    EXPECT_FLOAT_EQ(run.start, 11.0f);
    EXPECT_FLOAT_EQ(run.stop, 20.0f);
    EXPECT_EQ(run.loopMode, LoopMode::kPingPong);
    ASSERT_EQ(run.keys.size(), 3u);
    EXPECT_EQ(run.keys[1].frame, 15);
    EXPECT_EQ(run.keys[1].transition, 1);
    EXPECT_EQ(anim->snippets[0].loopMode, LoopMode::kLoop);
    EXPECT_TRUE(anim->snippets[0].keys.empty());
    ASSERT_EQ(anim->transitions.size(), 2u);
    const Transition& toIdle = anim->transitions[0];
    EXPECT_EQ(toIdle.GetName(), "RUNTOIDLE");
    // Written as idle in the text; references are raised to upper case like names, so the two
    // match.
    EXPECT_EQ(toIdle.targetSnippet, "IDLE");
    EXPECT_FLOAT_EQ(toIdle.start, 21.0f);
    EXPECT_FLOAT_EQ(toIdle.stop, 24.0f);
    EXPECT_FLOAT_EQ(toIdle.entryFrame, 2.0f);
    EXPECT_EQ(toIdle.target[0], TargetCode::kAny);
    EXPECT_EQ(toIdle.target[1], TargetCode::kUp);
    EXPECT_EQ(toIdle.target[2], TargetCode::kBlank);
    EXPECT_EQ(anim->transitions[1].target[3], TargetCode::kWest);
    EXPECT_EQ(anim->currentIndex, 0);
    // The cache was written and reads back the same tables.
    ASSERT_TRUE(Exists("HERO.tmt"));
    // Load is called directly, since ReadCharacterFile would fall back to the text and hide a
    // cache that cannot be read.
    BinaryFile cache;
    ASSERT_TRUE(cache.Open(env.folder.Prefix().c_str(), "HERO.tmt"));
    Anim3D loaded;
    loaded.Load(cache);
    cache.Close();
    EXPECT_FALSE(loaded.HasError());
    EXPECT_EQ(Saved(loaded), Saved(*anim));
}

TEST_F(CharacterFileTest, TextMistakesAreReportedAndReadingGoesOn)
{
    struct Case {
        const char* name;
        const char* block;
        const char* syntaxError; // the last one reported; empty for none
        std::function<void(const Anim3D&)> check;
    };
    const Case cases[] = {
        { "fewer entries than declared", "SNIPPETS { 2 SNIPPET IDLE { START 1 STOP 2 } } }",
            "Expected 2 snippets, but found 1 snippets",
            [](const Anim3D& a) {
                // The table is sized by the declared 2, so the entry without text still exists,
                // with an empty name and a stop of 0.
                ASSERT_EQ(a.snippets.size(), 2u);
                EXPECT_EQ(a.snippets[0].GetName(), "IDLE");
                EXPECT_EQ(a.snippets[1].GetName(), "");
                EXPECT_FLOAT_EQ(a.snippets[1].stop, 0.0f);
            } },
        { "entries beyond the count are dropped",
            "SNIPPETS { 1 SNIPPET A { STOP 3 } SNIPPET B { STOP 4 } } TRANSITIONS { 1 TRANSITION T { STOP 9 } } }",
            "Expected 1 snippets, but found 2 snippets",
            [](const Anim3D& a) {
                ASSERT_EQ(a.snippets.size(), 1u);
                // B has no slot but must still be read to its closing brace; T's stop of 9 shows
                // that the TRANSITIONS block after it was found.
                EXPECT_EQ(a.snippets[0].GetName(), "A");
                ASSERT_EQ(a.transitions.size(), 1u);
                EXPECT_FLOAT_EQ(a.transitions[0].stop, 9.0f);
            } },
        { "frame cut to its whole part, negative start stored as 0",
            "SNIPPETS { 1 SNIPPET S { START -2 STOP 8 TRANSITIONS { FRAME 5.7 TRANSITION 3 } } }"
            " TRANSITIONS { 4 TRANSITION A { } TRANSITION B { } TRANSITION C { } TRANSITION D { } } }",
            "",
            [](const Anim3D& a) {
                ASSERT_EQ(a.snippets[0].keys.size(), 1u);
                EXPECT_EQ(a.snippets[0].keys[0].frame, 5);
                EXPECT_EQ(a.snippets[0].keys[0].transition, 3);
                EXPECT_FLOAT_EQ(a.snippets[0].start, 0.0f);
            } },
        { "a key beyond the transition table is reported",
            "SNIPPETS { 1 SNIPPET S { TRANSITIONS { FRAME 1 TRANSITION 7 } } } }", "Syntax error \"7\"",
            [](const Anim3D& a) { EXPECT_EQ(a.snippets[0].keys.size(), 1u); } },
        { "unknown target word stores 255", "TRANSITIONS { 1 TRANSITION T { TARGET1 Q TARGET2 * } } }",
            "Syntax error \"Q\"",
            [](const Anim3D& a) {
                EXPECT_EQ(a.transitions[0].target[0], TargetCode::kUnknown);
                EXPECT_EQ(a.transitions[0].target[1], TargetCode::kAny);
            } },
        { "unknown loop mode keeps the mode", "SNIPPETS { 1 SNIPPET S { LOOPMODE LOOP LOOPMODE SOMETIMES STOP 4 } } }",
            "Expected loop mode not \"SOMETIMES\"",
            [](const Anim3D& a) {
                EXPECT_EQ(a.snippets[0].loopMode, LoopMode::kLoop);
                EXPECT_FLOAT_EQ(a.snippets[0].stop, 4.0f);
            } },
        { "missing TRANSITION after a frame", "SNIPPETS { 1 SNIPPET S { TRANSITIONS { FRAME 3 TRANS } } } }",
            "Missing \"TRANSITION\".", [](const Anim3D& a) { EXPECT_TRUE(a.snippets[0].keys.empty()); } },
        { "a count of 0 closes the character block", "SNIPPETS { 0 } TRANSITIONS { 1 TRANSITION T { } } }", "",
            [](const Anim3D& a) {
                // After the 0 the reader looks for no entries, and the next closing brace already
                // ends the character, so the TRANSITIONS block is not read although it declares
                // one entry.
                EXPECT_TRUE(a.snippets.empty());
                EXPECT_TRUE(a.transitions.empty());
            } },
        { "unknown words at character level", "FLAVOUR SNIPPETS { 1 SNIPPET S { } } }", "Syntax error \"FLAVOUR\"",
            [](const Anim3D& a) { EXPECT_EQ(a.snippets.size(), 1u); } },
        { "end of file inside an entry", "SNIPPETS { 1 SNIPPET", "",
            [](const Anim3D& a) { EXPECT_EQ(a.snippets.size(), 1u); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Anim3D> anim = Parse(c.block);
        EXPECT_EQ(text->HasSyntaxError(), *c.syntaxError != '\0');
        if (*c.syntaxError != '\0') {
            EXPECT_EQ(text->LastSyntaxError(), c.syntaxError);
        }
        c.check(*anim);
    }
}

// Builds the expected body by hand, field by field, so a change in the layout is caught even when
// Save and Load change together and still agree.
TEST_F(CharacterFileTest, BinaryRecordsHaveTheirExactBytes)
{
    Anim3D anim;
    anim.snippets.emplace_back();
    Snippet& snippet = anim.snippets.back();
    snippet.SetName("JUMP");
    snippet.start = 1.0f;
    snippet.stop = 2.0f;
    snippet.loopMode = LoopMode::kPingPong;
    snippet.keys = { { 1, 0 }, { 2, 0 }, { 3, 0 } };
    anim.transitions.emplace_back();
    anim.transitions.back().SetName("T");
    anim.transitions.back().targetSnippet = "JUMP";
    anim.transitions.back().target = { TargetCode::kAny, TargetCode::kBlank, TargetCode::kUnknown, TargetCode::kWest };
    const std::string body = Saved(anim);

    auto field = [](const char* text) { return std::string(text) + std::string(32 - std::string(text).size(), '\0'); };
    // The class tag, a 16-bit count with the low byte first, then the snippet's name and its
    // record tag. Strings with zero bytes in them are given their length, because a plain literal
    // would end at the first zero.
    std::string expected = field("Anim3D") + std::string("\x01\x00", 2) + field("JUMP") + field("Snippet");
    // 1.0f is 0x3F800000 and 2.0f is 0x40000000, stored low byte first, followed by the loop mode
    // as a four-byte 2.
    expected += std::string("\x00\x00\x80\x3F\x00\x00\x00\x40\x02\x00\x00\x00", 12);
    // Three keys make seven words with the end word.
    expected += std::string("\x07\x00\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\xFF\xFF", 16);
    // A transition has no record tag. Its name is followed by two zero numbers, the target
    // snippet's name and a third zero number.
    expected += std::string("\x01\x00", 2) + field("T") + std::string(8, '\0') + field("JUMP") + std::string(4, '\0');
    // The four targets take four bytes each: 1 for kAny, 0 for kBlank, 255 for kUnknown and 9 for
    // kWest.
    expected += std::string("\x01\x00\x00\x00\x00\x00\x00\x00\xFF\x00\x00\x00\x09\x00\x00\x00", 16);
    EXPECT_EQ(body, expected);
    // Taking off the class tag, both counts and the snippet's 64 + 12 + 16 bytes leaves one
    // transition: 32 + 8 + 32 + 4 + 16 = 92.
    EXPECT_EQ(body.size() - (32 + 2 + 64 + 12 + 16 + 2), 92u);
}

// Starts from a valid body and spoils one spot in each case. Load must then set an error and leave
// both tables empty, and ReadCharacterFile must turn to the text. The body has a single
// transition, so a key's transition index of 1 is the first invalid one.
TEST_F(CharacterFileTest, RefusesBinaryRecordsThatWouldBeWalkedPast)
{
    Anim3D good;
    good.snippets.emplace_back();
    good.snippets.back().SetName("A");
    good.snippets.back().keys = { { 4, 0 } };
    good.transitions.emplace_back();
    const std::string body = Saved(good);
    // Offsets in the body: the snippet's tag, its word count, its end word, the key's index.
    constexpr std::size_t kTag = 34 + 32;
    // The snippet's name starts at byte 34, after the class tag and the count, so its record tag
    // is at 66, the word count at 66 + 32 + 12 = 110, the key's index at 114 and the end word at
    // 116.
    constexpr std::size_t kWords = kTag + 32 + 12;
    constexpr std::size_t kIndex = kWords + 4;
    constexpr std::size_t kEnd = kWords + 6;

    struct Case {
        const char* name;
        std::function<std::string(std::string)> change;
        ErrorCode error;
    };
    // The count of 0x7FFF words is odd, so it is not refused for being even; the file simply holds
    // far fewer than 32767 words.
    const Case cases[] = {
        { "class tag of another kind", [](std::string b) { return b.replace(0, 6, "Anim2D"); }, kErrorWrongRecord },
        { "snippet record tag", [](std::string b) { return b.replace(kTag, 7, "snippet"); }, kErrorWrongRecord },
        { "key list without its end word", [](std::string b) { return b.replace(kEnd, 2, "\x05\x00", 2); },
            kErrorWrongRecord },
        { "even word count", [](std::string b) { return b.replace(kWords, 1, "\x04"); }, kErrorWrongRecord },
        { "transition index beyond the table", [](std::string b) { return b.replace(kIndex, 1, "\x01"); },
            kErrorWrongRecord },
        { "word count beyond the file", [](std::string b) { return b.replace(kWords, 2, "\xFF\x7F", 2); },
            kErrorFileInvalid },
        { "cut short", [](std::string b) { return b.substr(0, b.size() - 10); }, kErrorFileInvalid },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Anim3D> anim = LoadBody(c.change(body));
        EXPECT_TRUE(anim->HasError());
        if (c.error == kErrorWrongRecord) {
            EXPECT_EQ(anim->GetError(), kErrorWrongRecord);
        }
        EXPECT_TRUE(anim->snippets.empty());
        EXPECT_TRUE(anim->transitions.empty());
        // An object whose cache is refused reads its text instead, though the cache is not older.
        env.folder.Write("body.met", "CHARACTER FROMTEXT { SNIPPETS { 1 SNIPPET T { STOP 3 } } }");
        SetTime("body.met", 0);
        SetTime("body.tmt", 0);
        std::unique_ptr<Anim3D> read;
        ReadCharacterFile(env.folder.Prefix(), "body.x", read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetName(), "FROMTEXT");
        EXPECT_FALSE(read->HasError());
    }
    // The unchanged body loads, so the refusals above come from the changes and not from the way
    // the body was made.
    std::unique_ptr<Anim3D> anim = LoadBody(body);
    EXPECT_FALSE(anim->HasError());
    ASSERT_EQ(anim->snippets.size(), 1u);
    EXPECT_EQ(anim->snippets[0].keys.size(), 1u);
}

TEST_F(CharacterFileTest, ChoosesBetweenTextAndCacheByTimeStamp)
{
    // The cache is told apart from the text by its snippet's stop.
    const std::string cacheText
        = std::string(kTwoSnippets).replace(std::string(kTwoSnippets).find("STOP 10"), 7, "STOP 77");
    struct Case {
        const char* name;
        int textTime; // seconds after the cache's time
        bool cacheBroken;
        const char* textSource;
        float idleStop;
        bool cacheRewritten;
    };
    const Case cases[] = {
        { "equal stamps read the cache", 0, false, kTwoSnippets, 77.0f, false },
        { "a newer text is read and cached", 4, false, kTwoSnippets, 10.0f, true },
        { "a text older than the cache", -4, false, kTwoSnippets, 77.0f, false },
        { "a refused cache falls back to the text", 0, true, kTwoSnippets, 10.0f, true },
        { "a text with mistakes is not cached", 4, false, "CHARACTER X { SNIPPETS { 1 SNIPPET IDLE { STOP 10 } } ODD }",
            10.0f, false },
    };
    // Each round first lets the reader make a cache that stops IDLE at 77, then swaps in a text
    // that stops it at 10, and reads again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(env.folder.Path() / "HERO.tmt");
        env.folder.Write("HERO.met", cacheText);
        std::unique_ptr<Anim3D> anim;
        ReadCharacterFile(env.folder.Prefix(), "HERO.x", anim);
        if (c.cacheBroken) {
            std::string bytes = env.folder.ReadAll("HERO.tmt");
            // Spoils the class tag at the start of the body. ANIM3D has the same length and
            // differs only in case, so the tag has to be compared letter for letter.
            env.folder.Write("HERO.tmt", bytes.replace(kBodyOffset, 6, "ANIM3D"));
        }
        // Taken after the cache was spoilt, so that a repaired tag counts as a rewrite.
        const std::string cacheBefore = env.folder.ReadAll("HERO.tmt");
        env.folder.Write("HERO.met", c.textSource);
        // The stamps come after the last write, which would otherwise replace them: 10 for the
        // cache and, for a textTime of -4, 6 for the text.
        SetTime("HERO.tmt", 10);
        SetTime("HERO.met", 10 + c.textTime);
        anim.reset();
        ReadCharacterFile(env.folder.Prefix(), "HERO.x", anim);
        ASSERT_NE(anim, nullptr);
        EXPECT_FALSE(anim->HasError());
        EXPECT_FLOAT_EQ(anim->snippets.at(0).stop, c.idleStop);
        EXPECT_EQ(env.folder.ReadAll("HERO.tmt") != cacheBefore, c.cacheRewritten);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CharacterFileTest, WithoutACharacterTheObjectKeepsItsAnimation)
{
    struct Case {
        const char* name;
        const char* model;
        const char* text; // null: no text file
        const char* syntaxError;
    };
    // The second case has a readable text, but a model name without an extension leads to no file.
    // In the last case a character is found, so the object is replaced, while an animation without
    // snippets leaves no cache.
    const Case cases[] = {
        { "no files", "NONE.x", nullptr, "" },
        { "a name without extension", "HERO", kTwoSnippets, "" },
        { "another first word", "HERO.x", "CHARACTERS X { }", "Expected \"CHARACTER\", but got \"CHARACTERS\"" },
        { "empty text", "HERO.x", "  # only a comment\n", "Unexpected End-Of-File" },
        { "no name", "HERO.x", "CHARACTER", "Unexpected End-Of-File" },
        { "no snippets: nothing cached", "HERO.x", "CHARACTER X { SNIPPETS { 0 } }", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(env.folder.Path() / "HERO.tmt");
        std::filesystem::remove(env.folder.Path() / "HERO.met");
        if (c.text != nullptr)
            env.folder.Write("HERO.met", c.text);
        auto previous = std::make_unique<Anim3D>("OLD");
        // Kept only to compare addresses: if the reader replaces the animation, the object behind
        // this pointer is gone.
        Anim3D* old = previous.get();
        std::unique_ptr<Anim3D> anim = std::move(previous);
        std::string syntax;
        ReadCharacterFile(env.folder.Prefix(), c.model, anim, &syntax);
        EXPECT_EQ(syntax, c.syntaxError);
        EXPECT_FALSE(Exists("HERO.tmt"));
        if (std::string(c.name).starts_with("no snippets"))
            EXPECT_EQ(anim->GetName(), "X");
        else
            EXPECT_EQ(anim.get(), old);
    }
    EXPECT_TRUE(boxes.empty());
}

// The character files that the build writes into the art folder hold every snippet the game and
// its menus play, read without a mistake, and every transition leads to a snippet of the table.
TEST_F(CharacterFileTest, GeneratedCharactersHoldEverySnippetTheGamePlays)
{
    // Spellings such as IDLE and Idle are both looked up, so FindSnippet has to match names
    // whatever their case.
    const std::vector<std::string> hero = { "IDLE", "IDLE1", "IDLE2", "IDLE3", "RUN", "SUPERUN", "STOP", "JUMP", "LEAP",
        "PUSH", "Push_wall_out", "BREAK", "Break_wall", "Break_wall_out", "BUILD", "Build_wall", "Build_wall_out",
        "Fall", "Slip", "Stick", "Power_Up", "Zap_in", "Zap", "Zap_out", "Spew_in", "Spew", "Spew_out", "bomb",
        "Slippery", "Sticky", "Idle", "Run", "Break", "Build" };
    const std::vector<std::string> menu = { "DOWN", "UP", "IDLE", "IDLE1" };
    struct Case {
        const char* file;
        std::vector<std::string> snippets;
    };
    const Case cases[] = {
        { "Zorby.met", hero },
        { "Kluft.met", hero },
        { "az00menu.met", menu },
        { "ak00menu.met", menu },
        { "Cheeze01.met", { "0", "1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Works on a copy because the reader writes its cache next to the text.
        std::filesystem::copy_file(std::string(ENGINE_ART_DIR) + c.file, env.folder.Path() / c.file,
            std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<Anim3D> anim;
        std::string syntax;
        ReadCharacterFile(
            env.folder.Prefix(), std::string(c.file).replace(std::string(c.file).rfind('.'), 4, ".x"), anim, &syntax);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(syntax, "");
        // The results are not used; a missing name is expected to raise an error box, which the
        // last check catches.
        for (const std::string& name : c.snippets)
            anim->FindSnippet(name);
        for (const Transition& transition : anim->transitions) {
            anim->FindSnippet(transition.targetSnippet);
            EXPECT_LE(transition.start, transition.stop);
        }
        for (const Snippet& snippet : anim->snippets) {
            EXPECT_LE(snippet.start, snippet.stop) << snippet.GetName();
            for (const TransitionKey& key : snippet.keys) {
                EXPECT_LT(key.transition, anim->transitions.size());
                EXPECT_GE(key.frame, snippet.start);
                EXPECT_LE(key.frame, snippet.stop);
            }
        }
    }
    // The message with boxes.front() is evaluated only when the check fails, and then the list is
    // not empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace
} // namespace engine
