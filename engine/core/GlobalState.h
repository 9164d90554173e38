#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The engine's mutable globals. Each is registered beside its definition together with the way
// back to its start value, so that one call puts every one of them back: the unit tests do so
// around each test, and a test checks that every global the engine's headers declare is here.
namespace engine::globals {

// Registers the globals `names` and the function that puts them back. Answers true, so that a
// namespace-scope constant beside the definitions can run the registration at start-up.
bool Register(std::initializer_list<const char*> names, std::function<void()> reset);

// Registers one global that goes back to the value it holds now: its initial value when the
// registration stands after its definition in the same file.
template <class T> bool RegisterValue(const char* name, T& global)
{
    return Register({ name }, [&global, start = global] { global = start; });
}

// Registers one global object that cannot be assigned (an engine device): it goes back to a newly
// constructed object at the same place, so that pointers and references to it stay good.
template <class T> bool RegisterObject(const char* name, T& global)
{
    return Register({ name }, [&global] {
        std::destroy_at(&global);
        std::construct_at(&global);
    });
}

// The same for an object built on first use by `accessor` (a function-local static); the first
// reset builds it when nothing has yet.
template <class Accessor> bool RegisterAccessedObject(const char* name, Accessor accessor)
{
    return Register({ name }, [accessor] {
        auto& object = accessor();
        std::destroy_at(&object);
        std::construct_at(&object);
    });
}

// Puts every registered global back to its start value, in the order of registration.
void ResetAll();

// The names of the registered globals.
std::vector<std::string> Names();

} // namespace engine::globals
