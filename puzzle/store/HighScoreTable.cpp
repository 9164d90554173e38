/*
 * Keeps the ranking in memory and moves it to and from the profile. A finished game asks PlaceFor
 * for a position and hands it to Insert; the change reaches the profile only through Write.
 */
#include "puzzle/store/HighScoreTable.h"

#include <algorithm>
#include <cstdio>

namespace puzzle {

std::string HighScoreTable::PlaceSection(std::size_t place)
{
    char name[32];
    // Places count from 0 in memory and from 1 in the profile, so place 0 is "Player1".
    std::snprintf(name, sizeof name, kPlaceSectionFormat, static_cast<int>(place + 1));
    return name;
}

void HighScoreTable::Read(const ProfileStore& profile)
{
    entries_.clear();
    for (std::size_t place = 0; place < kMaxEntries; ++place) {
        const std::string section = PlaceSection(place);
        if (!profile.HasProfileString(section, kNameValue))
            break;
        entries_.push_back(
            { profile.GetProfileString(section, kNameValue, ""), profile.GetProfileInt(section, kScoreValue, 0) });
    }
}

bool HighScoreTable::Write(ProfileStore& profile) const
{
    bool written = true;
    for (std::size_t place = 0; place < entries_.size(); ++place) {
        const std::string section = PlaceSection(place);
        // The &= form still makes the call after an earlier failure, so one bad write does not
        // skip the rest.
        written &= profile.WriteProfileString(section, kNameValue, entries_[place].name);
        written &= profile.WriteProfileInt(section, kScoreValue, entries_[place].score);
    }
    return written;
}

std::optional<std::size_t> HighScoreTable::PlaceFor(std::int32_t score) const
{
    if (entries_.size() >= kMaxEntries && entries_.back().score >= score)
        return std::nullopt;
    // With scores 50, 30, 30 a new 30 gets place 1, ahead of its equals.
    const auto first
        = std::find_if(entries_.begin(), entries_.end(), [score](const HighScoreEntry& e) { return e.score <= score; });
    return static_cast<std::size_t>(first - entries_.begin());
}

void HighScoreTable::Insert(std::size_t place, HighScoreEntry entry)
{
    place = std::min(place, entries_.size());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
    if (entries_.size() > kMaxEntries)
        entries_.resize(kMaxEntries);
}

} // namespace puzzle
