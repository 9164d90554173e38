#pragma once

#include "engine/anim3d/Snippet.h"
#include "engine/anim3d/Transition.h"
#include "engine/core/Recipient.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// A character's keyframe timeline cut into named snippets and the transitions between them, and
// the playback state that the owning object advances once a game frame. The playback fields are
// public: objects and characters read and write them directly.
class Anim3D : public Recipient {
public:
    static constexpr ClassId kClassId = 0x2070;
    static constexpr const char* kClassTag = "Anim3D";
    static constexpr const char* kMissingSnippet = "Snippet \"%s\" could not be found.";
    static constexpr const char* kSnippetCountError = "Expected %u snippets, but found %u snippets";
    static constexpr const char* kTransitionCountError = "Expected %u transitions, but found %u transitions";
    // How far past a bound the frame may run before the bound counts as passed.
    static constexpr float kEndTolerance = 0.4f;

    Anim3D() = default;
    explicit Anim3D(const char* name);
    Anim3D(const Anim3D&) = delete;
    Anim3D& operator=(const Anim3D&) = delete;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The character block after the character's name: SNIPPETS and TRANSITIONS lists up to "}".
    // Mistakes are syntax errors of the file and reading goes on; the current index becomes 0.
    void ParseText(File& file) override;
    // The class tag, then the snippet and transition tables. A record that is not what it should
    // be (wrong tag, a key list without its end word, a key naming a transition beyond the table)
    // or a short file sets an error on the Anim3D and leaves the tables empty.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // The index of the first snippet of that name (case ignored). A missing name shows the fatal
    // box and answers 0.
    std::uint16_t FindSnippet(std::string_view name);
    // Makes the named snippet current from its start and drops any transition. A missing name
    // shows the fatal box, changes nothing and answers 0.
    std::uint16_t PlaySnippet(std::string_view name);
    // The current snippet's name; null before any snippet was made current.
    const char* GetSnippetName() const;
    // Whether a key of the current snippet at frame k names a transition that fires by itself;
    // never while a transition runs.
    bool FindTransition(std::uint16_t k, std::uint16_t& index) const;
    // Moves playback on by the frame factor; true reports an event: a snippet ended, wrapped or
    // turned, a transition was armed, or a hand-over happened.
    bool Advance();
    // Deep copies of the other's tables and its playback state, pointing into the own tables.
    void CopyFrom(const Anim3D& other);

    // The snippet at currentIndex; null when the index is outside the table.
    Snippet* CurrentSnippet();
    // The transition a key names; null when the index is outside the table.
    Transition* TransitionAt(std::uint16_t index);

    std::vector<Snippet> snippets;
    std::vector<Transition> transitions;
    std::uint16_t currentIndex = 0;
    std::uint8_t transitionRunning = 0;
    std::uint8_t backward = 0;
    float frame = 0.0f;
    Snippet* currentSnippet = nullptr;
    Transition* pendingTransition = nullptr;

private:
    // Makes the snippet at the index current at the frame, with no transition.
    void Enter(std::uint16_t index, float atFrame);
    bool HandOver();
    bool AdvanceSnippet(const Snippet& snippet, float factor);
};

} // namespace engine
