/*
 * Reads a transition from its text block and moves it to and from its binary record. In text, one
 * keyword table picks the field and a second turns target words into codes; a word's position is
 * its number in both, so each table must stay in step with its enum. Load and Save walk the fields
 * in the same order, which keeps a saved record readable.
 */
#include "engine/anim3d/Transition.h"

#include "engine/anim3d/CharacterText.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"

namespace engine {
namespace {

constexpr const char* const kTransitionBlockWords[]
    = { "START", "STOP", "TARGETSNIPPET", "ENTRYFRAME", "TARGET1", "TARGET2", "TARGET3", "TARGET4", nullptr };
// Positions in kTransitionBlockWords; TARGET2 to TARGET4 have no names here and are reached as
// kTarget1 + 1 to kTarget1 + 3.
enum TransitionWord { kTransitionStart, kTransitionStop, kTargetSnippet, kEntryFrame, kTarget1 };
// In code order of TargetCode.
constexpr const char* const kTargetWords[] = { "BLANK", "*", "U", "D", "L", "R", "N", "S", "E", "W", nullptr };
constexpr int kTargetWordCount = 10;

} // namespace

bool Transition::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Named::IsKindOf(id);
}

ClassId Transition::GetClassId() const
{
    return kClassId;
}

void Transition::ParseText(File& file)
{
    const KeywordTable table(kTransitionBlockWords);
    const KeywordTable codes(kTargetWords);
    int index = KeywordTable::kNoMatch;
    while (table.Read(file, index)) {
        switch (index) {
        case KeywordTable::kOpenBrace:
            break;
        case kTransitionStart:
            start = ReadFrameValue(file);
            break;
        case kTransitionStop:
            stop = ReadFrameValue(file);
            break;
        case kTargetSnippet: {
            std::string name;
            file.ReadToken(name, true);
            // Cut to 31 characters, one less than the 32-byte field that Save writes.
            targetSnippet = name.substr(0, kNameField - 1);
            break;
        }
        case kEntryFrame:
            entryFrame = ReadFrameValue(file);
            break;
        case kTarget1:
        case kTarget1 + 1:
        case kTarget1 + 2:
        case kTarget1 + 3: {
            std::string word;
            file.ReadToken(word, true);
            const int code = codes.Match(word);
            // TARGET3 is index 6 and fills target[2]; the word "L" matches position 4, which is
            // kLeft. The range check keeps any other match result from being cast to a code.
            if (code >= 0 && code < kTargetWordCount) {
                target[index - kTarget1] = static_cast<TargetCode>(code);
            } else {
                ReportUnknownWord(file, word);
                target[index - kTarget1] = TargetCode::kUnknown;
            }
            break;
        }
        default:
            ReportUnknownWord(file, TokenBuffer);
            break;
        }
    }
}

void Transition::Load(BinaryFile& file)
{
    // The base part comes first: 32 + 4 + 4 + 32 + 4 + 4 x 4 = 92 bytes.
    Named::Load(file);
    start = file.GetF32();
    stop = file.GetF32();
    targetSnippet = file.GetFixedString(kNameField);
    entryFrame = file.GetF32();
    for (TargetCode& code : target)
        code = static_cast<TargetCode>(file.GetU32());
}

void Transition::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutF32(start);
    file.PutF32(stop);
    file.PutFixedString(targetSnippet, kNameField);
    file.PutF32(entryFrame);
    for (TargetCode code : target)
        file.PutU32(static_cast<std::uint32_t>(code));
}

void Transition::CopyFrom(const Transition& other)
{
    *this = other;
}

} // namespace engine
