/*
 * Reads whole scripts and variable lists from text, saves them to a binary file, loads them again
 * and compares bytes, fields and the effect of a run. Further tests load hand-written records with
 * bad counts, ids or nesting, and read faulty texts to see which commands remain and where reading
 * stops. Text goes through the file member and stored data through the binary member. Each new
 * text or stored body replaces the former one, so errors have to be checked before the next is
 * opened.
 */
#include "engine/core/ErrorCode.h"
#include "engine/core/kaListSL.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/Message.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptCommandFactory.h"
#include "engine/script/Select.h"
#include "engine/script/Set.h"
#include "engine/script/ShowText.h"
#include "engine/tests/ScriptFixture.h"

#include <string>

namespace engine {
namespace {

class ScriptFileTest : public test::ScriptFixture {
protected:
    void SetUp() override
    {
        // The base set-up empties the variable list, so X can only be added after it.
        ScriptFixture::SetUp();
        Variable("X", 0);
    }

    // Saves the script and returns the file's bytes from offset 128, where the body starts. The
    // same file is left open in the binary member, ready for a Load; a second call replaces it.
    std::string SavedBytes(Script& script)
    {
        Stored([&](BinaryFile& out) { script.Save(out); });
        return env.folder.ReadAll("script.bin").substr(128);
    }
};

// One script that uses each kind of command, with a select inside a select. Font names are given
// in mixed case and text both quoted and unquoted, to show what is converted and what is kept.
// NEXT stands behind the closing brace to mark where reading must stop.
constexpr const char* kEveryKind = R"(SCRIPT
{
    ABORTIF X > 100
    IF X == 0 AND RANDOM 2 TO 5 {
        SET X = 1.5
    } ELSE {
        EMPTY
    } ENDIF
    SELECT X % 3 {
        MESSAGE 160 MENU_MAIN Second 4 5 6
        SHOWTEXT HudFont 10 20 30 "Mixed Case text"
        SHOWTEXT HUDFONT 1 2 3 X
        EMPTY
        SELECT X {
            SET X += 1
        }
    }
    MESSAGE 5 Door Open 7 Word
}
NEXT)";

TEST_F(ScriptFileTest, EveryCommandKindSurvivesTheBinaryForm)
{
    // The pointer is moved to the first brace because ParseText starts at the body; the word
    // SCRIPT ahead of it is not part of that.
    std::unique_ptr<Script> script = ReadScript(kEveryKind + std::string(kEveryKind).find('{'));
    EXPECT_FALSE(file->HasSyntaxError()) << file->LastSyntaxError();
    EXPECT_EQ(NextToken(), "NEXT");
    script->SetName("EVERY");
    script->mode = Script::kRunAll;
    script->flags = 0x81;
    // The text gives no name, mode, flags or abort target, so these are set by hand to be part of
    // the stored form too. The cast relies on the abort list holding AbortIf objects.
    static_cast<AbortIf&>(*script->AbortConditions()[0]).target = std::make_unique<Named>("OTHER");
    // The seven are IF, SET, ELSE, EMPTY, ENDIF, SELECT and MESSAGE. ABORTIF goes into its own
    // list, and the cases belong to their select.
    ASSERT_EQ(script->Commands().size(), 7u);
    const std::string bytes = SavedBytes(*script);

    Script loaded;
    loaded.Load(*binary);
    // This must be checked before the next line, because SavedBytes puts a new file in place of
    // the one just loaded.
    ASSERT_FALSE(binary->HasError());
    EXPECT_EQ(SavedBytes(loaded), bytes);
    EXPECT_EQ(loaded.GetName(), "EVERY");
    EXPECT_EQ(loaded.mode, Script::kRunAll);
    EXPECT_EQ(loaded.flags, 0x81);
    ASSERT_EQ(loaded.AbortConditions().size(), 1u);
    const auto& abort = static_cast<const AbortIf&>(*loaded.AbortConditions()[0]);
    ASSERT_NE(abort.target, nullptr);
    EXPECT_EQ(abort.target->GetName(), "OTHER");

    // Blocks are kept flat: the body of an IF follows it in the same list, and ELSE and ENDIF are
    // commands of their own. The casts further down depend on this order.
    const ClassId kinds[] = { If::kClassId, Set::kClassId, Else::kClassId, EmptyCommand::kClassId, EndIf::kClassId,
        Select::kClassId, Message::kClassId };
    ASSERT_EQ(loaded.Commands().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(loaded.Commands()[i]->GetClassId(), kinds[i]) << i;

    // The cases of a select and the fields of a message record are kept whole.
    const auto& select = static_cast<const Select&>(*loaded.Commands()[5]);
    // The five cases are the message, two texts, the empty command and the inner select, in the
    // order of the text.
    ASSERT_EQ(select.cases.size(), 5u);
    const auto& message = static_cast<const Message&>(*select.cases[0]);
    ASSERT_NE(message.record, nullptr);
    EXPECT_EQ(message.record->GetValue(), 160u);
    EXPECT_EQ(message.record->targetName, "MENU_MAIN");
    EXPECT_EQ(message.record->secondName, "Second");
    EXPECT_EQ(message.record->value1, 4u);
    EXPECT_EQ(message.record->value2, 5u);
    EXPECT_EQ(message.record->value3, 6u);
    const auto& text = static_cast<const ShowText&>(*select.cases[1]);
    // The font name has been turned to upper case, while the quoted text and the names in the
    // message keep their case.
    EXPECT_EQ(text.fontName, "HUDFONT");
    EXPECT_EQ(text.x, 10u);
    EXPECT_EQ(text.y, 20u);
    EXPECT_EQ(text.frames, 30u);
    // A loaded text starts with its full count of frames.
    EXPECT_EQ(text.counter, 30);
    EXPECT_FALSE(text.isVariable);
    EXPECT_EQ(text.text, "Mixed Case text");
    // The third parameter group ends in a bare X, which names a variable; quotes would have made
    // it fixed text.
    EXPECT_TRUE(static_cast<const ShowText&>(*select.cases[2]).isVariable);
    EXPECT_EQ(static_cast<const Select&>(*select.cases[4]).cases.size(), 1u);
    EXPECT_EQ(static_cast<const Message&>(*loaded.Commands()[6]).record->text, "Word");

    // Both run alike: X = 1500 after the true branch, then case 0 of 1500 % 3 posts nothing here.
    VariableList().Find("X")->SetValue(0);
    // The first draw of seed 1 is 41, so RANDOM 2 TO 5 gives 41 % 4 + 2 = 3. That is not 0, and
    // with X at 0 the condition holds.
    SeedRandom(1);
    loaded.Run(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Value("X"), 1500);
}

TEST_F(ScriptFileTest, ScriptsAndVariablesComeBackThroughTheObjectFactory)
{
    {
        // The inner block ends this list before the second one loads, so what is checked below can
        // only come from the file.
        kaListSL list(true);
        auto* script = new Script();
        script->SetName("S");
        script->ParseText(Open("{\nSET X = 4\n}"));
        list.Append(script);
        list.Append(new IntegerVariable("COUNT", -9));
        Stored([&](BinaryFile& out) { list.Save(out); });
    }
    kaListSL list(true);
    list.Load(*binary);
    ASSERT_FALSE(binary->HasError());
    ASSERT_EQ(list.Count(), 2u);
    // The class id is asserted first because the cast on the next line checks nothing itself.
    ASSERT_EQ(list.Front()->GetClassId(), Script::kClassId);
    auto& script = static_cast<Script&>(*list.Front());
    EXPECT_TRUE(script.Run(nullptr, nullptr, 0, nullptr));
    // X was 0 after the set-up, so 4 shows that the loaded script found the live variable by its
    // stored name and wrote to it.
    EXPECT_EQ(Value("X"), 4);
    auto* count = static_cast<IntegerVariable*>(list.Find("COUNT"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValue(), -9);
}

TEST_F(ScriptFileTest, VariableListTextAndBinaryForms)
{
    // Removes the X of the set-up, which would otherwise upset the counts below.
    VariableList().Clear();
    VariableList().ParseText(Open("{\nINTEGER Lives 3\n# a comment\nINTEGER score -70\nREAL Y 2\nINTEGER BIG "
                                  "99999999999\n}\nNEXT"));
    EXPECT_EQ(file->LastSyntaxError(), "Number is too large");
    EXPECT_EQ(NextToken(), "NEXT");
    // Of the five lines, the comment and the REAL line add nothing. BIG is reported as too large
    // but still added, with the value 0, and the lines after an error are still read up to the
    // brace.
    ASSERT_EQ(VariableList().Count(), 3u);
    EXPECT_EQ(Value("LIVES"), 3);
    EXPECT_EQ(Value("Score"), -70);
    EXPECT_EQ(Value("BIG"), 0);

    Stored([](BinaryFile& out) { VariableList().Save(out); });
    // The list is emptied before loading, so the values checked next cannot be left over from the
    // text.
    VariableList().Clear();
    VariableList().Load(*binary);
    ASSERT_FALSE(binary->HasError());
    ASSERT_EQ(VariableList().Count(), 3u);
    EXPECT_EQ(Value("LIVES"), 3);
    EXPECT_EQ(Value("SCORE"), -70);
    EXPECT_EQ(Value("BIG"), 0);

    // Objects of other classes in a stored list are dropped.
    Stored([](BinaryFile& out) {
        kaListSL mixed(true);
        mixed.Append(new Named("PLAIN"));
        mixed.Append(new IntegerVariable("KEPT", 1));
        mixed.Save(out);
    });
    VariableList().Clear();
    VariableList().Load(*binary);
    ASSERT_EQ(VariableList().Count(), 1u);
    EXPECT_EQ(Value("KEPT"), 1);
}

TEST_F(ScriptFileTest, StoredScriptsThatCannotBeRead)
{
    // Writes the fields that stand ahead of the commands in a stored script and ends with the
    // number of commands claimed. The caller must add the command records itself.
    auto header = [](BinaryFile& out, std::uint32_t commands) {
        out.PutFixedString("S", 32);
        out.PutU32(0);
        out.PutU8(1);
        out.PutU32(commands);
    };
    // Too many commands claimed.
    Script script;
    script.Load(Stored([&](BinaryFile& out) { header(out, Script::kMaxStoredCommands + 1); }));
    EXPECT_EQ(binary->GetError(), kErrorFileInvalid);

    // Id 0 gives no command; the abort list keeps abort conditions only.
    script.Load(Stored([&](BinaryFile& out) {
        header(out, 2);
        out.PutU16(0);
        out.PutU16(EndIf::kClassId);
        out.PutU32(1);
        out.PutU16(EmptyCommand::kClassId);
    }));
    EXPECT_FALSE(binary->HasError());
    ASSERT_EQ(script.Commands().size(), 1u);
    EXPECT_EQ(script.Commands()[0]->GetClassId(), EndIf::kClassId);
    EXPECT_TRUE(script.AbortConditions().empty());

    // An id that names no command refuses the script at that record. What follows it would read
    // as a further command; none of it is taken.
    script.Load(Stored([&](BinaryFile& out) {
        header(out, 3);
        out.PutU16(EmptyCommand::kClassId);
        out.PutU16(0x2401);
        out.PutU16(EndIf::kClassId);
        out.PutU32(1);
        out.PutU16(EmptyCommand::kClassId);
    }));
    EXPECT_EQ(binary->GetError(), kErrorFileInvalid);
    ASSERT_EQ(script.Commands().size(), 1u);
    EXPECT_EQ(script.Commands()[0]->GetClassId(), EmptyCommand::kClassId);
    EXPECT_TRUE(script.AbortConditions().empty());

    // The same inside a select: its cases before the unknown id are read, nothing after it.
    std::unique_ptr<Command> broken(ScriptCommandFactory(Stored([](BinaryFile& out) {
        out.PutU16(Select::kClassId);
        out.PutU32(0);
        out.PutU32(3);
        out.PutU16(EmptyCommand::kClassId);
        out.PutU16(0x2401);
        out.PutU16(EndIf::kClassId);
    })));
    EXPECT_EQ(binary->GetError(), kErrorFileInvalid);
    // The factory hands back the partly read select instead of null, so the error of the file is
    // what tells a caller that the load failed.
    ASSERT_NE(broken, nullptr);
    const auto& cases = static_cast<Select&>(*broken).cases;
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0]->GetClassId(), EmptyCommand::kClassId);
    // The unknown id leaves a null entry behind, which code that walks the cases of such a select
    // will meet.
    EXPECT_EQ(cases[1], nullptr);

    // A select with more than 20 cases, and selects nested deeper than the factory allows.
    Select select;
    select.Load(Stored([](BinaryFile& out) {
        out.PutU32(0);
        out.PutU32(Select::kMaxCases + 1);
    }));
    EXPECT_EQ(binary->GetError(), kErrorFileInvalid);
    // Each of the 100 selects claims one case, which is the next select, and the innermost holds
    // an empty command. The record is complete, so only its depth is at fault.
    std::unique_ptr<Command> nested(ScriptCommandFactory(Stored([](BinaryFile& out) {
        for (int i = 0; i < 100; ++i) {
            out.PutU16(Select::kClassId);
            out.PutU32(0);
            out.PutU32(1);
        }
        out.PutU16(EmptyCommand::kClassId);
    })));
    EXPECT_EQ(binary->GetError(), kErrorFileInvalid);

    // A frame cut short inside its script.
    std::unique_ptr<Command> cut(ScriptCommandFactory(Stored([](BinaryFile& out) {
        out.PutU16(ShowText::kClassId);
        out.PutFixedString("FONT", ShowText::kFontField);
    })));
    EXPECT_TRUE(binary->HasError());
}

TEST_F(ScriptFileTest, BadScriptTextIsReportedAndReadOn)
{
    // The 2000 IFs, one SET and 2000 ENDIFs make 4001 commands. As blocks are kept flat, their
    // depth is not limited the way that of nested selects is.
    std::string deepIfs = "{\n";
    for (int i = 0; i < 2000; ++i)
        deepIfs += "IF 1 {\n";
    deepIfs += "SET X += 1\n";
    for (int i = 0; i < 2000; ++i)
        deepIfs += "} ENDIF\n";
    deepIfs += "}\nNEXT";
    std::string deepSelects = "{\n";
    for (int i = 0; i < 50; ++i)
        deepSelects += "SELECT 0 {\n";
    deepSelects += "EMPTY\n";
    for (int i = 0; i < 50; ++i)
        deepSelects += "}\n";
    deepSelects += "}\nNEXT";
    struct Case {
        std::string text;
        std::string message;
        std::size_t commands;
        const char* next;
    };
    // The message is the last one reported, and the count covers the commands that were kept in
    // spite of it. An IF without its brace, for example, still gives IF, SET and ENDIF, which
    // makes 3. A command whose parameters are bad, such as the bare MESSAGE, is kept as well.
    const Case cases[] = {
        { "{\nJUMP 3 4\nSET X = 1\n}\nNEXT", "Missing \"}\".", 1, "NEXT" }, // unknown keyword: line dropped
        { "{\nSET X = 1\n", "Missing \"}\".", 1, "" }, { "SET X = 1\n}\nNEXT", "Missing \"{\".", 1, "NEXT" },
        { "{\nIF 1 {\nSET X = 1\n}\n}\nNEXT", "Missing \"ENDIF\".", 2, "NEXT" },
        { "{\nIF 1\nSET X = 1\nENDIF\n}\nNEXT", "Missing \"{\".", 3, "NEXT" },
        { "{\nELSE SET X = 1\n}\nNEXT", "Missing \"{\".", 2, "NEXT" },
        { "{\nSELECT 1 {\nIF 1 {\n}\nSET X = 2\n}\nNEXT", "Missing \"}\".", 2, "NEXT" }, // no blocks in cases
        { "{\nSHOWTEXT TINY 1 2 3 \"open\n}\nNEXT", "Missing \"\"\".", 1, "NEXT" },
        { "{\nMESSAGE\n}\nNEXT", "Expected a number", 1, "NEXT" },
        { "{\nSET ( X\n}\nNEXT", "Missing \")\".", 1, "NEXT" },
        { "{\n{\nSET X = 1\n}\n}\nNEXT", "", 1, "NEXT" }, // a stray block is counted
        { deepIfs, "", 4001, "NEXT" },
        { deepSelects, "Missing \"}\".", 1, "}" }, // too deep, then its "{" is no command
    };
    for (const Case& c : cases) {
        const std::string label = c.text.substr(0, 30);
        std::unique_ptr<Script> script = ReadScript(c.text);
        EXPECT_EQ(file->LastSyntaxError(), c.message) << label;
        EXPECT_EQ(script->Commands().size(), c.commands) << label;
        EXPECT_EQ(NextToken(), c.next) << label;
        VariableList().Find("X")->SetValue(0);
        // The damaged scripts are run too, since what is left of them must not bring a run down;
        // the answer does not matter here.
        script->Run(nullptr, nullptr, 0, nullptr);
    }
    std::unique_ptr<Script> deep = ReadScript(deepIfs);
    VariableList().Find("X")->SetValue(0);
    EXPECT_TRUE(deep->Run(nullptr, nullptr, 0, nullptr));
    // Each of the 2000 conditions holds, so the innermost SET is reached, and it runs exactly
    // once.
    EXPECT_EQ(Value("X"), 1);

    // Without a text command factory a script's text holds no commands.
    TextCommandFactory = nullptr;
    std::unique_ptr<Script> none = ReadScript("{\nSET X = 1\nIF 1 {\n}\n}\nNEXT");
    EXPECT_TRUE(none->Commands().empty());
    EXPECT_EQ(NextToken(), "}");
}

} // namespace
} // namespace engine
