/*
 * Reads a character's snippets and transitions from text or a binary record and steps a frame
 * position through them. Advance is the path of each game frame: with a transition pending it
 * waits for a bound and lets HandOver start the target snippet, otherwise AdvanceSnippet moves the
 * frame by the loop mode and may arm a transition that FindTransition finds. PlaySnippet and
 * HandOver both go through Enter, which resets the playback state as a whole. currentSnippet and
 * pendingTransition point into the two vectors, so code that refills a vector must clear or
 * rebuild them.
 */
#include "engine/anim3d/Anim3D.h"

#include "engine/anim3d/CharacterText.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/FrameClock.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/TextFormat.h"
#include "platform/text/AsciiCase.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace engine {
namespace {

constexpr const char* const kCharacterWords[] = { "SNIPPETS", "TRANSITIONS", nullptr };
// The values are positions in kCharacterWords, so both lists must keep the same order.
enum CharacterWord { kSnippets, kTransitions };
constexpr const char* kEntrySeparator = ";";
constexpr const char* kSnippetWord = "SNIPPET";

// The format must take two unsigned numbers, the declared count first.
void ReportCount(File& file, const char* format, unsigned declared, unsigned found)
{
    char text[96];
    std::snprintf(text, sizeof text, format, declared, found);
    file.SyntaxError(text);
}

// A counted list of records: "{", the count, then entries of the entry word, a name and the
// record's block, up to "}". Entries beyond the count are read and dropped. False when the file
// ended where an entry's name should be, which ends the whole character block.
template <typename Record>
bool ParseList(File& file, std::vector<Record>& table, const char* entryWord, const char* countError)
{
    file.Expect(kOpenBraceWord);
    std::uint16_t count = 0;
    file.ReadU16(count);
    // A count of 0 reads no list: the list's own "}" then closes the character block.
    if (count == 0)
        return true;
    // The table gets its declared size at once: with 5 declared and 3 found, the last two records
    // stay default ones.
    table.assign(count, Record {});
    unsigned found = 0;
    std::string token;
    while (file.ReadToken(token, true) && !IsCloseBrace(token)) {
        if (token == kEntrySeparator || token.front() == '{')
            continue;
        if (!platform::EqualsIgnoreCase(token, entryWord)) {
            ReportUnknownWord(file, token);
            continue;
        }
        std::string name;
        if (!file.ReadToken(name, true))
            return false;
        Record dropped;
        // A surplus entry still has to be parsed, or the words of its block would be taken for
        // list entries.
        Record& record = found < count ? table[found] : dropped;
        record.SetName(name.c_str());
        record.ParseText(file);
        ++found;
    }
    if (found != count)
        ReportCount(file, countError, count, found);
    return true;
}

} // namespace

Anim3D::Anim3D(const char* name)
{
    SetName(name);
}

bool Anim3D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Recipient::IsKindOf(id);
}

ClassId Anim3D::GetClassId() const
{
    return kClassId;
}

void Anim3D::ParseText(File& file)
{
    // The tables are replaced, so nothing may point into the old ones.
    currentSnippet = nullptr;
    pendingTransition = nullptr;
    const KeywordTable table(kCharacterWords);
    int index = KeywordTable::kNoMatch;
    while (table.Read(file, index)) {
        bool goOn = true;
        switch (index) {
        case KeywordTable::kOpenBrace:
            break;
        case kSnippets:
            goOn = ParseList(file, snippets, kSnippetWord, kSnippetCountError);
            break;
        case kTransitions:
            goOn = ParseList(file, transitions, kTransitionWord, kTransitionCountError);
            break;
        default:
            ReportUnknownWord(file, TokenBuffer);
            break;
        }
        if (!goOn)
            return;
    }
    // A key naming a transition beyond the table is kept but never followed.
    for (const Snippet& snippet : snippets) {
        for (const TransitionKey& key : snippet.keys) {
            if (key.transition >= transitions.size())
                ReportUnknownWord(file, std::to_string(key.transition));
        }
    }
    currentIndex = 0;
}

void Anim3D::Load(BinaryFile& file)
{
    currentSnippet = nullptr;
    pendingTransition = nullptr;
    snippets.clear();
    transitions.clear();
    if (file.GetFixedString(kNameField) != kClassTag) {
        SetError(kErrorWrongRecord);
        return;
    }
    const std::uint16_t snippetCount = file.GetU16();
    // Stopping at the first error keeps a damaged count from adding up to 65535 records.
    for (std::uint16_t i = 0; i < snippetCount && !file.HasError(); ++i) {
        snippets.emplace_back();
        snippets.back().Load(file);
    }
    const std::uint16_t transitionCount = file.GetU16();
    for (std::uint16_t i = 0; i < transitionCount && !file.HasError(); ++i) {
        transitions.emplace_back();
        transitions.back().Load(file);
    }
    ErrorCode error = file.GetError();
    // ParseText only reports such a key, but here it rejects the whole record. With 3 transitions,
    // keys may name 0 to 2.
    for (const Snippet& snippet : snippets) {
        for (const TransitionKey& key : snippet.keys) {
            if (key.transition >= transitionCount)
                error = kErrorWrongRecord;
        }
    }
    if (error != kNoError) {
        // A table that was not read whole is not used: the caller reads the text instead.
        SetError(error);
        snippets.clear();
        transitions.clear();
    }
}

// The order of tag, snippet count, snippets, transition count and transitions must match Load,
// which has nothing else to find its place by.
void Anim3D::Save(BinaryFile& file)
{
    file.PutFixedString(kClassTag, kNameField);
    file.PutU16(static_cast<std::uint16_t>(snippets.size()));
    for (Snippet& snippet : snippets)
        snippet.Save(file);
    file.PutU16(static_cast<std::uint16_t>(transitions.size()));
    for (Transition& transition : transitions)
        transition.Save(file);
}

std::uint16_t Anim3D::FindSnippet(std::string_view name)
{
    for (std::size_t i = 0; i < snippets.size(); ++i) {
        if (platform::EqualsIgnoreCase(snippets[i].GetName(), name))
            return static_cast<std::uint16_t>(i);
    }
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kMissingSnippet, { name }));
    // 0 is also the index of a first snippet that matches, so the answer alone does not tell a
    // caller that the name was missing.
    return 0;
}

// Going through FindSnippet would start snippet 0 on a missing name; the separate search leaves
// playback as it was.
std::uint16_t Anim3D::PlaySnippet(std::string_view name)
{
    for (std::size_t i = 0; i < snippets.size(); ++i) {
        if (platform::EqualsIgnoreCase(snippets[i].GetName(), name)) {
            Enter(static_cast<std::uint16_t>(i), snippets[i].start);
            return static_cast<std::uint16_t>(i);
        }
    }
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kMissingSnippet, { name }));
    return 0;
}

const char* Anim3D::GetSnippetName() const
{
    return currentSnippet != nullptr ? currentSnippet->GetName().data() : nullptr;
}

// Goes by the index and not by currentSnippet: after ParseText has filled the table, this answers
// the first snippet while currentSnippet is still null.
Snippet* Anim3D::CurrentSnippet()
{
    return currentIndex < snippets.size() ? &snippets[currentIndex] : nullptr;
}

Transition* Anim3D::TransitionAt(std::uint16_t index)
{
    return index < transitions.size() ? &transitions[index] : nullptr;
}

bool Anim3D::FindTransition(std::uint16_t k, std::uint16_t& index) const
{
    if (transitionRunning == 1 || currentIndex >= snippets.size())
        return false;
    // The first usable key wins. A key that names a transition outside the table, or one whose
    // first target code is not kAny, is passed over and the search goes on. The index is written
    // only when the answer is true.
    for (const TransitionKey& key : snippets[currentIndex].keys) {
        if (key.frame == Snippet::kEndOfKeys)
            break;
        if (key.frame == k && key.transition < transitions.size()
            && transitions[key.transition].target[0] == TargetCode::kAny) {
            index = key.transition;
            return true;
        }
    }
    return false;
}

// The index is not checked and must lie inside the table. HandOver may pass on the 0 of a failed
// search because Advance reaches it only with a current snippet, so the table is not empty.
void Anim3D::Enter(std::uint16_t index, float atFrame)
{
    currentIndex = index;
    currentSnippet = &snippets[index];
    frame = atFrame;
    pendingTransition = nullptr;
    transitionRunning = 0;
    backward = 0;
}

bool Anim3D::HandOver()
{
    const std::string target = pendingTransition->targetSnippet;
    // The target starts at the transition's entry frame, unlike PlaySnippet, which uses the
    // snippet's own start.
    const float entry = pendingTransition->entryFrame;
    // A missing target has shown the fatal box; where a handler lets the program go on, the
    // first snippet plays.
    Enter(FindSnippet(target), entry);
    return true;
}

bool Anim3D::Advance()
{
    const Snippet* snippet = CurrentSnippet();
    if (snippet == nullptr)
        return false;
    const float factor = FrameFactor;
    if (pendingTransition != nullptr) {
        // A running transition plays its own span and hands over at its own STOP; an armed one
        // waits for the end of the current snippet. The character files are written for this.
        const float bound = transitionRunning == 1 ? pendingTransition->stop : snippet->stop;
        // With a bound of 20 and a factor of 0.5, frame 20 still moves on to 20.5 and the next
        // call hands over.
        if (frame >= bound + kEndTolerance)
            return HandOver();
        frame += factor;
        return false;
    }
    return AdvanceSnippet(*snippet, factor);
}

bool Anim3D::AdvanceSnippet(const Snippet& snippet, float factor)
{
    switch (snippet.loopMode) {
    case LoopMode::kLoop:
        frame += factor;
        // The tolerance lets a frame that lands slightly past stop, such as 10.1 for a stop of 10,
        // still play. Beyond it the excess is dropped and playback restarts exactly at start.
        if (frame > snippet.stop + kEndTolerance) {
            frame = snippet.start;
            return true;
        }
        return false;
    // Both turns are reported as events. The tolerance applies only at stop; on the way back, any
    // frame below start turns the direction.
    case LoopMode::kPingPong:
        if (backward == 0) {
            frame += factor;
            if (frame > snippet.stop + kEndTolerance) {
                frame = snippet.stop;
                backward = 1;
                return true;
            }
            return false;
        }
        frame -= factor;
        if (frame < snippet.start) {
            frame = snippet.start;
            backward = 0;
            return true;
        }
        return false;
    default: {
        // The lookup comes before the move and uses the whole part, so a key at 12 matches any
        // frame from 12 up to 13. The range test must precede the cast, since converting a
        // negative or too large float to 16 bits is undefined.
        const float whole = std::floor(frame);
        std::uint16_t index = 0;
        if (whole >= 0.0f && whole < Snippet::kEndOfKeys && FindTransition(static_cast<std::uint16_t>(whole), index)) {
            // Arming leaves the frame and transitionRunning alone; from the next call on, Advance
            // takes the pending path.
            pendingTransition = &transitions[index];
            return true;
        }
        frame += factor;
        if (frame > snippet.stop + kEndTolerance) {
            // The frame is held at stop, so with a factor of 1 each later call reports the end
            // again, unless a key there arms a transition.
            frame = snippet.stop;
            return true;
        }
        return false;
    }
    }
}

void Anim3D::CopyFrom(const Anim3D& other)
{
    snippets = other.snippets;
    transitions = other.transitions;
    currentIndex = other.currentIndex;
    transitionRunning = other.transitionRunning;
    backward = other.backward;
    frame = other.frame;
    // The offset into the other's vector is applied to the own one: a pointer to its entry 2
    // becomes a pointer to entry 2 here. The vectors must be copied first, and the other's
    // pointers must be null or lie inside its tables.
    currentSnippet
        = other.currentSnippet != nullptr ? &snippets[other.currentSnippet - other.snippets.data()] : nullptr;
    pendingTransition = other.pendingTransition != nullptr
        ? &transitions[other.pendingTransition - other.transitions.data()]
        : nullptr;
}

} // namespace engine
