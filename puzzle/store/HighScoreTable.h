#pragma once

#include "puzzle/store/ProfileStore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace puzzle {

struct HighScoreEntry {
    std::string name;
    std::int32_t score = 0;
    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// The top-ten table, best first, kept in the profile as one section per place ("Player1" ..
// "Player10") with the values "Name" and "Score".
class HighScoreTable {
public:
    static constexpr std::size_t kMaxEntries = 10;
    static constexpr char kPlaceSectionFormat[] = "Player%i";
    static constexpr char kNameValue[] = "Name";
    static constexpr char kScoreValue[] = "Score";

    // Reads the places in order, keeping their stored order, up to the first place that holds no
    // name. A stored empty name is an entry like any other, so it hides none of the places below.
    void Read(const ProfileStore& profile);
    // Writes every entry to its place; false when a write failed.
    bool Write(ProfileStore& profile) const;

    // Where a final score enters: before the first entry that it equals or beats, or at the end
    // while the table is not full. None when the table is full and its last entry is not beaten.
    std::optional<std::size_t> PlaceFor(std::int32_t score) const;
    // Inserts at a place from PlaceFor and drops what falls beyond the tenth place.
    void Insert(std::size_t place, HighScoreEntry entry);

    const std::vector<HighScoreEntry>& Entries() const { return entries_; }
    // The first entry's score, or 0 for an empty table.
    std::int32_t BestScore() const { return entries_.empty() ? 0 : entries_.front().score; }

private:
    static std::string PlaceSection(std::size_t place);

    std::vector<HighScoreEntry> entries_;
};

} // namespace puzzle
