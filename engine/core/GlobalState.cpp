#include "engine/core/GlobalState.h"

#include <utility>

namespace engine::globals {
namespace {

struct Entry {
    std::vector<std::string> names;
    std::function<void()> reset;
};

// Built on first use: registrations run while the program's constants are initialised, in no
// particular order between files.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool Register(std::initializer_list<const char*> names, std::function<void()> reset)
{
    Entries().push_back({ std::vector<std::string>(names.begin(), names.end()), std::move(reset) });
    return true;
}

void ResetAll()
{
    for (const Entry& entry : Entries())
        entry.reset();
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const Entry& entry : Entries())
        names.insert(names.end(), entry.names.begin(), entry.names.end());
    return names;
}

} // namespace engine::globals
