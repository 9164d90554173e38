/*
 * Runs scripts and single commands and watches what they leave behind: variable values, pixels on
 * the back surface and posted messages. A step run stops at a command that answers false and goes
 * on from there at the next call, with the position kept by the caller, while a run of everything
 * at once passes through all commands and answers false. The font has cells of one pixel, so a
 * single pixel tells which character was drawn. Texts count down their frames inside the command,
 * so a script must be reset before it is shown again.
 */
#include "engine/core/kaListSL.h"
#include "engine/render/Screen.h"
#include "engine/script/FlowCommands.h"
#include "engine/script/MessageQueue.h"
#include "engine/script/Script.h"
#include "engine/script/Select.h"
#include "engine/script/Set.h"
#include "engine/script/ShowText.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/tests/ScriptFixture.h"

#include <string>

namespace engine {
namespace {

using test::GlyphPixel;

class ScriptRunTest : public test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Opens the screen as well as adding the font, so it has to come before the first fill or
        // pixel read in a test.
        AddTinyFont();
        Variable("T", 0);
    }

    // Runs the script the way a caller that keeps the position does, until it answers true or
    // stops for good; the trace shows each answer ('+' true, '-' false) and whether the call drew
    // at (0, 0).
    std::string Steps(Script& script, int calls)
    {
        std::string trace;
        // Starting without a position means starting at the first command. Run then updates this
        // variable, and it must be passed back unchanged for the script to go on where it stopped.
        std::size_t position = Script::kNoPosition;
        for (int i = 0; i < calls; ++i) {
            // Clears what the last call drew, so a pixel that is not 0 must come from the call
            // that follows.
            TheScreen().Fill(0);
            const bool answer = script.Run(nullptr, &position, 0, nullptr);
            trace += test::BackPixel(0, 0) != 0 ? "d" : "";
            trace += answer ? '+' : '-';
            if (answer)
                break;
        }
        return trace;
    }
};

// Each step appends its digit to T when it runs: "@1" is SET T = T * 10 + 1.
std::string Expand(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after the "@" is taken as the digit and skipped. The added line break ends
        // the SET, so a brace that follows is not read as part of it. With T at 0, "@1@3" leaves
        // 13.
        if (text[i] == '@')
            out += std::string("SET T = T * 10 + ") + text[++i] + "\n";
        else
            out += text[i];
    }
    return out;
}

TEST_F(ScriptRunTest, IfElseEndIfInBothModes)
{
    struct Case {
        const char* text;
        std::int32_t trace;
    };
    // The digits of the result list the steps in the order they ran. In the row that gives 56 the
    // outer condition fails, so the skip has to pass over the inner IF with its own ELSE and ENDIF
    // and stop at the outer ELSE. An ELSE IF opens a second block, which is why those rows end in
    // two ENDIFs.
    const Case cases[] = {
        { "IF 0 {\n@1 } ELSE {\n@2 } ENDIF\n@3", 23 }, // the command after an ENDIF runs
        { "IF 1 {\n@1 } ELSE {\n@2 } ENDIF\n@3", 13 },
        { "IF 0 {\n@1 } ENDIF\n@2", 2 },
        { "IF 1 {\n@1 } ENDIF\n@2", 12 },
        { "IF 1 {\n@1 IF 0 {\n@2 } ELSE {\n@3 } ENDIF\n@4 } ELSE {\n@5 } ENDIF\n@6", 1346 },
        { "IF 0 {\n@1 IF 1 {\n@2 } ELSE {\n@3 } ENDIF\n@4 } ELSE {\n@5 } ENDIF\n@6", 56 },
        { "IF 0 {\n@1 } ELSE IF 1 {\n@2 } ELSE {\n@3 } ENDIF ENDIF\n@4", 24 },
        { "IF 0 {\n@1 } ELSE IF 0 {\n@2 } ELSE {\n@3 } ENDIF ENDIF\n@4", 34 },
        { "IF 1 {\n@1 } ELSE IF 1 {\n@2 } ELSE {\n@3 } ENDIF ENDIF\n@4", 14 },
        { "IF 0 {\nEMPTY\n@1 } ENDIF\n@2", 2 }, // an empty command does not end the skip
        { "IF 0 {\n@1 } ELSE {\n@2 } ENDIF\nIF 1 {\n@3 } ELSE {\n@4 } ENDIF\n@5", 235 },
    };
    for (std::uint32_t mode : { Script::kRunAll, Script::kSteps }) {
        for (const Case& c : cases) {
            std::unique_ptr<Script> script = ReadScript("{\n" + Expand(c.text) + "\n}\n");
            EXPECT_FALSE(file->HasSyntaxError()) << c.text << file->LastSyntaxError();
            script->mode = mode;
            // Each step multiplies T by ten, so digits of the row before would stay in front of
            // the new ones.
            VariableList().Find("T")->SetValue(0);
            const bool answer = script->Run(nullptr, nullptr, 0, nullptr);
            // A completed step run answers true, but a run of everything at once answers false
            // even though it reached the end.
            EXPECT_EQ(answer, mode != Script::kRunAll) << c.text;
            EXPECT_EQ(Value("T"), c.trace) << c.text << " mode " << mode;
        }
    }
}

TEST_F(ScriptRunTest, ShowTextDrawsForItsFramesPlusOne)
{
    ShowText text;
    text.fontName = "tiny";
    text.text = "A";
    text.frames = 3;
    // The frames were set directly in the field, so the countdown has to be loaded from them
    // before the first call.
    text.Reset();
    CommandList none;
    // Execute needs a position, but a text does not move it, so one over an empty list will do.
    ScriptPosition position(none, 0);
    std::string trace;
    for (int call = 0; call < 5; ++call) {
        TheScreen().Fill(0);
        const bool answer = text.Execute(nullptr, position, 0);
        // The text is drawn on the calls that answer true as well, and the lower case font name
        // finds TINY.
        EXPECT_EQ(test::BackPixel(0, 0), GlyphPixel('A'));
        trace += answer ? '+' : '-';
    }
    // Three frames give three false answers, and the fourth call completes. The count then stays
    // used up, so later calls answer true at once until a reset.
    EXPECT_EQ(trace, "---++");
    text.Reset();
    TheScreen().Fill(0);
    EXPECT_FALSE(text.Execute(nullptr, position, 0));

    // A missing font or an empty text never completes and draws nothing.
    ShowText lost;
    lost.fontName = "NOFONT";
    lost.text = "A";
    ShowText blank;
    blank.fontName = "TINY";
    // Because these never answer true, a step run that reaches such a command stays on it call
    // after call.
    for (ShowText* never : { &lost, &blank }) {
        for (int call = 0; call < 4; ++call) {
            TheScreen().Fill(0);
            EXPECT_FALSE(never->Execute(nullptr, position, 0));
            EXPECT_EQ(test::BackPixel(0, 0), 0);
        }
    }
}

TEST_F(ScriptRunTest, ShowTextOfAVariableDrawsItsCurrentValue)
{
    Variable("SCORE", -42);
    std::unique_ptr<Script> script = ReadScript("{\nSHOWTEXT TINY 3 4 0 score\n}");
    ASSERT_EQ(script->Commands().size(), 1u);
    const auto& text = static_cast<const ShowText&>(*script->Commands()[0]);
    EXPECT_TRUE(text.isVariable);
    EXPECT_EQ(text.FormText(), "-42");
    TheScreen().Fill(0);
    // With 0 frames the text completes on its first call, so the script is done at once. The three
    // characters of "-42" take one pixel each, from x = 3 to x = 5.
    EXPECT_TRUE(script->Run(nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(test::BackPixel(3, 4), GlyphPixel('-'));
    EXPECT_EQ(test::BackPixel(4, 4), GlyphPixel('4'));
    EXPECT_EQ(test::BackPixel(5, 4), GlyphPixel('2'));
}

TEST_F(ScriptRunTest, StepsGoOnFromTheStoppedCommand)
{
    Variable("N", 0);
    std::unique_ptr<Script> script = ReadScript("{\nSET N = 1\nSHOWTEXT TINY 0 0 2 \"A\"\nSET N = 2\n}");
    std::size_t position = Script::kNoPosition;
    EXPECT_FALSE(script->Run(nullptr, &position, 0, nullptr));
    // The first SET has run and the text has answered false, so the run rests on index 1, the
    // command to repeat.
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(Value("N"), 1);
    VariableList().Find("N")->SetValue(7);
    EXPECT_FALSE(script->Run(nullptr, &position, 0, nullptr));
    // With 2 frames the third call completes the text, and the run goes on to the last SET within
    // that same call. Reaching the end also clears the position, so a further call would start
    // over.
    EXPECT_TRUE(script->Run(nullptr, &position, 0, nullptr));
    EXPECT_EQ(Value("N"), 2);
    EXPECT_EQ(position, Script::kNoPosition);

    // Reset starts the text's frames again; all at once every command runs once.
    script->Reset();
    EXPECT_EQ(Steps(*script, 10), "d-d-d+");
    script->Reset();
    script->mode = Script::kRunAll;
    VariableList().Find("N")->SetValue(0);
    // The text is drawn once and its false answer does not hold the run, so the last SET is
    // reached in the first call.
    EXPECT_EQ(Steps(*script, 1), "d-");
    EXPECT_EQ(Value("N"), 2);

    Script empty;
    position = Script::kNoPosition;
    // A script without commands never reports completion in this way: the answer is false and the
    // position stays unset.
    EXPECT_FALSE(empty.Run(nullptr, &position, 0, nullptr));
    EXPECT_EQ(position, Script::kNoPosition);
}

TEST_F(ScriptRunTest, AbortConditionsStopAStepRun)
{
    Variable("STOP", 0);
    Variable("N", 0);
    std::unique_ptr<Script> script = ReadScript("{\nABORTIF STOP\nSHOWTEXT TINY 0 0 5 \"A\"\nSET N = 9\n}");
    ASSERT_EQ(script->AbortConditions().size(), 1u);
    ASSERT_EQ(script->Commands().size(), 2u);
    std::size_t position = Script::kNoPosition;
    EXPECT_FALSE(script->Run(nullptr, &position, 0, nullptr));
    // The abort condition is kept outside the command list, so the text is command 0.
    EXPECT_EQ(position, 0u);
    VariableList().Find("STOP")->SetValue(1);
    TheScreen().Fill(0);
    // The conditions are tested before the stopped command is executed again. The run therefore
    // ends without drawing the text or reaching the SET, yet it answers true as a finished one
    // does.
    EXPECT_TRUE(script->Run(nullptr, &position, 0, nullptr));
    EXPECT_EQ(position, Script::kNoPosition);
    EXPECT_EQ(test::BackPixel(0, 0), 0);
    EXPECT_EQ(Value("N"), 0);

    // A condition that names a target hands the run to the script of that name.
    auto* abort = new AbortIf();
    abort->condition = Operator::MakeConstant(1);
    abort->target = std::make_unique<Named>("TAKER");
    Script guarded;
    guarded.Append(abort);
    auto* taker = new Script();
    taker->SetName("taker");
    taker->Append(new Set());
    static_cast<Set&>(*taker->Commands()[0]).expression = ParseExpression(Open("N = 5"));
    kaListSL targets(true);
    targets.Append(taker);
    // The guarded script has no commands and would answer false by itself, so the true answer
    // comes from the script found in the list. The names match although their case differs.
    EXPECT_TRUE(guarded.Run(nullptr, nullptr, 0, &targets));
    EXPECT_EQ(Value("N"), 5);
    // In a run of everything at once the conditions are not tested.
    VariableList().Find("N")->SetValue(0);
    // STOP is still 1 here, so only the change of mode lets the run get to the last SET.
    script->mode = Script::kRunAll;
    script->Reset();
    script->Run(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Value("N"), 9);
}

TEST_F(ScriptRunTest, SelectRunsTheCaseOfItsValue)
{
    Variable("V", 0);
    Variable("R", 0);
    // Builds 25 cases, more than a select holds. Apart from the first two and the empty one, case
    // i sets R to i * 10.
    std::string many = "{\nSELECT V {\nSET R = 10\nSET R = 20\nEMPTY\n";
    for (int i = 3; i < 25; ++i)
        many += "SET R = " + std::to_string(i * 10) + "\n";
    many += "}\n}\n";
    std::unique_ptr<Script> script = ReadScript(many);
    EXPECT_FALSE(file->HasSyntaxError()) << file->LastSyntaxError();
    ASSERT_EQ(script->Commands().size(), 1u);
    // The surplus cases are dropped without a syntax error.
    EXPECT_EQ(static_cast<const Select&>(*script->Commands()[0]).cases.size(), Select::kMaxCases);
    struct Case {
        std::int32_t selector;
        std::int32_t result;
    };
    // A selector below 0 or past the last kept case runs nothing, and the script still completes.
    // Case 19 is the last one kept, so 20 leaves R at 0 although the text had a line for it.
    const Case cases[] = { { -1, 0 }, { 0, 10 }, { 1, 20 }, { 2, 0 }, { 3, 30 }, { 19, 190 }, { 20, 0 }, { 21, 0 } };
    for (const Case& c : cases) {
        VariableList().Find("V")->SetValue(c.selector);
        VariableList().Find("R")->SetValue(0);
        EXPECT_TRUE(script->Run(nullptr, nullptr, 0, nullptr)) << c.selector;
        EXPECT_EQ(Value("R"), c.result) << c.selector;
    }

    // A case answers for the select: a text holds the run on the select.
    std::unique_ptr<Script> shown = ReadScript("{\nSELECT V {\nEMPTY\nSHOWTEXT TINY 0 0 1 \"B\"\n}\nSET R = 1\n}");
    VariableList().Find("V")->SetValue(1);
    VariableList().Find("R")->SetValue(0);
    // With 1 frame the text answers false once and then completes. The select passes both answers
    // on, so the SET behind it waits for the second call.
    EXPECT_EQ(Steps(*shown, 5), "d-d+");
    EXPECT_EQ(Value("R"), 1);
}

TEST_F(ScriptRunTest, MessagePostsItsRecordWithTheArgument)
{
    MessageQueue queue;
    // The global pointer refers to a local queue, so it must be cleared before the queue goes out
    // of scope.
    ThePostQueue = &queue;
    std::unique_ptr<Script> script = ReadScript("{\nMESSAGE 160 MENU_MAIN X 1 2 3\nMESSAGE 5 Door Open 7 Word\n}");
    EXPECT_FALSE(file->HasSyntaxError());
    script->mode = Script::kRunAll;
    script->Run(nullptr, nullptr, 77, nullptr);
    // Cleared ahead of the assertions, because a failing ASSERT leaves the function at once and
    // would skip anything placed after it.
    ThePostQueue = nullptr;
    ASSERT_EQ(queue.Count(), 2u);
    const MessageRecord& select = queue.At(0);
    EXPECT_EQ(select.GetValue(), 160u);
    EXPECT_EQ(select.targetName, "MENU_MAIN");
    EXPECT_EQ(select.secondName, "X");
    EXPECT_EQ(select.value1, 1u);
    EXPECT_EQ(select.value2, 2u);
    EXPECT_EQ(select.value3, 3u);
    // This is the third parameter of the run, which is put into the record when it is posted; the
    // script text has no say in it.
    EXPECT_EQ(select.argument, 77u);
    EXPECT_EQ(queue.At(1).targetName, "Door"); // the line keeps its case
    EXPECT_EQ(queue.At(1).text, "Word");
}

} // namespace
} // namespace engine
