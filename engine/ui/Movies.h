#pragma once

#include "engine/core/kaListSL.h"

#include <string_view>

namespace engine {

// The owning list of the program's movies, found by name.
class Movies : public kaListSL {
public:
    static constexpr const char* kSmackerWord = "MOVIESMACKER";
    static constexpr const char* kMciWord = "MOVIEMCI";

    Movies()
        : kaListSL(true)
    {
    }
    // Deletes the movies before the list goes.
    ~Movies() override { DeleteAll(); }

    // Entries up to "}": "MOVIESMACKER" with two tokens, which are read and dropped, and
    // "MOVIEMCI"; neither makes a movie.
    void ParseText(File& file) override;

    // Plays every movie of the list, front to back.
    void PlayAll();
    // Plays the movie of that name; nothing when there is none.
    void Play(std::string_view name);
};

// The program's movie list.
Movies& MovieList();

} // namespace engine
