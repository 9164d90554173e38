/*
 * Keeps movies in a list and plays them by name or from front to back. ParseText adds none; it
 * only reads past the entries.
 */
#include "engine/ui/Movies.h"

#include "engine/core/File.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "engine/core/KeywordTable.h"
#include "engine/ui/Movie.h"

#include <string>

namespace engine {

void Movies::ParseText(File& file)
{
    static constexpr const char* kWords[] = { kSmackerWord, kMciWord, nullptr };
    enum { kSmacker };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index != kSmacker)
            continue;
        // Both tokens must be used up here, or the loop would take them for the next keywords.
        std::string dropped;
        file.ReadToken(dropped, true);
        file.ReadToken(dropped, true);
    }
}

void Movies::PlayAll()
{
    ForEach([](Object* item) {
        // The list hands out plain objects, so the kind is tested before the cast. Play is
        // virtual, so a derived movie does its own playing.
        if (item->IsKindOf(Movie::kClassId))
            static_cast<Movie*>(item)->Play();
    });
}

void Movies::Play(std::string_view name)
{
    Object* item = Find(name);
    if (item && item->IsKindOf(Movie::kClassId))
        static_cast<Movie*>(item)->Play();
}

Movies& MovieList()
{
    // A movie leaves the resource list when it is destroyed, so that list must outlive this one.
    ResourceList();
    static Movies list;
    return list;
}

namespace {
[[maybe_unused]] const bool kMoviesRegistered = globals::Register({ "MovieList()::list" }, [] { MovieList().Clear(); });
} // namespace

} // namespace engine
