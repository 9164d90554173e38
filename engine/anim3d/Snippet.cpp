/*
 * Reads a snippet from the character file's text form and moves it to and from the binary cache.
 * ParseText takes words in any order and hands the key list to ParseKeys, reporting unknown words
 * without stopping. Load and Save describe one record layout, so a change to the order or width of
 * a field in one must be made in the other. The keys are stored there as pairs of 16-bit words
 * closed by an end word.
 */
#include "engine/anim3d/Snippet.h"

#include "engine/anim3d/CharacterText.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/TextFormat.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace engine {
namespace {

// The order must match SnippetWord, since the position of a word found in the table is what the
// switch in ParseText tests.
constexpr const char* const kSnippetBlockWords[] = { "START", "STOP", "TRANSITIONS", "LOOPMODE", nullptr };
enum SnippetWord { kSnippetStart, kSnippetStop, kSnippetTransitions, kSnippetLoopMode };
constexpr const char* const kKeyWords[] = { "FRAME", nullptr };
// In code order of LoopMode.
constexpr const char* const kLoopModeNames[] = { "NONE", "LOOP", "PING-PONG", nullptr };
constexpr const char* kLoopModeError = "Expected loop mode not \"%s\"";
// The highest frame number a key can hold.
constexpr float kLastKeyFrame = 65535.0f;

// FRAME value TRANSITION index entries up to "}".
void ParseKeys(File& file, std::vector<TransitionKey>& keys)
{
    const KeywordTable table(kKeyWords);
    int index = KeywordTable::kNoMatch;
    while (table.Read(file, index)) {
        if (index == KeywordTable::kOpenBrace)
            continue;
        if (index != 0) {
            ReportUnknownWord(file, TokenBuffer);
            continue;
        }
        TransitionKey key;
        // Limited before the cast, because converting a float beyond the range of the integer type
        // is undefined. The fraction is cut off: 12.9 becomes 12, and 70000 becomes 65535.
        key.frame = static_cast<std::uint16_t>(std::min(ReadFrameValue(file), kLastKeyFrame));
        // A key is stored only when both the word and the index were read; otherwise it is dropped
        // and reading goes on.
        if (!file.Expect(kTransitionWord))
            continue;
        if (file.ReadU16(key.transition))
            keys.push_back(key);
    }
}

} // namespace

bool Snippet::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Named::IsKindOf(id);
}

ClassId Snippet::GetClassId() const
{
    return kClassId;
}

void Snippet::ParseText(File& file)
{
    const KeywordTable table(kSnippetBlockWords);
    const KeywordTable modes(kLoopModeNames);
    // Several TRANSITIONS blocks add up in this list. It replaces the old keys at the end, so text
    // without such a block leaves the snippet with none, while start, stop and loopMode keep their
    // values when not named.
    std::vector<TransitionKey> collected;
    int index = KeywordTable::kNoMatch;
    while (table.Read(file, index)) {
        switch (index) {
        case KeywordTable::kOpenBrace:
            break;
        case kSnippetStart:
            start = ReadFrameValue(file);
            break;
        case kSnippetStop:
            stop = ReadFrameValue(file);
            break;
        case kSnippetTransitions:
            ParseKeys(file, collected);
            break;
        case kSnippetLoopMode: {
            std::string word;
            file.ReadToken(word, true);
            // The position in the name table is the enum value, so PING-PONG gives 2. An unknown
            // word is reported and the earlier mode stays.
            const int mode = modes.Match(word);
            if (mode >= 0 && mode <= static_cast<int>(LoopMode::kPingPong))
                loopMode = static_cast<LoopMode>(mode);
            else
                file.SyntaxError(FormatText(kLoopModeError, { word }));
            break;
        }
        default:
            ReportUnknownWord(file, TokenBuffer);
            break;
        }
    }
    keys = std::move(collected);
}

void Snippet::Load(BinaryFile& file)
{
    Named::Load(file);
    const std::string tag = file.GetFixedString(kNameField);
    start = file.GetF32();
    stop = file.GetF32();
    loopMode = static_cast<LoopMode>(file.GetU32());
    const std::uint16_t words = file.GetU16();
    // Cleared before the checks, so a rejected record does not leave keys from an earlier load.
    keys.clear();
    // A list is pairs closed by one end word, so its count is odd; anything else is not a
    // snippet record we wrote and would put the reader out of step.
    if (file.HasError() || tag != kRecordTag || words % 2 == 0) {
        file.SetError(kErrorWrongRecord);
        return;
    }
    // The division drops the end word: a count of 5 means 2 pairs and then the end word, which is
    // checked after the loop.
    for (std::uint16_t pair = 0; pair < words / 2; ++pair) {
        TransitionKey key;
        key.frame = file.GetU16();
        key.transition = file.GetU16();
        keys.push_back(key);
    }
    if (file.GetU16() != kEndOfKeys)
        file.SetError(kErrorWrongRecord);
}

void Snippet::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutFixedString(kRecordTag, kNameField);
    file.PutF32(start);
    file.PutF32(stop);
    file.PutU32(static_cast<std::uint32_t>(loopMode));
    file.PutU16(KeyWordCount());
    for (const TransitionKey& key : keys) {
        file.PutU16(key.frame);
        file.PutU16(key.transition);
    }
    file.PutU16(kEndOfKeys);
}

void Snippet::CopyFrom(const Snippet& other)
{
    *this = other;
}

std::uint16_t Snippet::KeyWordCount() const
{
    // Two words for each key and one end word: 3 keys give 7, and an empty list gives 1, which
    // keeps the count odd as Load demands.
    return static_cast<std::uint16_t>(keys.size() * 2 + 1);
}

} // namespace engine
