#pragma once

#include <string>
#include <vector>

namespace engine::test {

// The variables with static storage that a static library defines in a namespace and that the
// program can change: every object in a writable data section of its object files, found by the
// binutils' nm in what the compiler produced, so that no way of writing one is missed
// (namespace-scope variables, static data members, function-local statics). Constants
// initialised at compile time sit in read-only sections and are not listed; a constant that is
// initialised when the program starts is, as the compiler cannot place it apart.
//
// Each is named as written in the sources below the namespace: the nested namespaces (anonymous
// ones left out) and classes, and for a function-local static the function with "()" for its
// parameters: "TheScene", "screenHeight", "FileBuffer::Shared()::buffer".
std::vector<std::string> StaticVariables(const std::string& library, const std::string& ns);

// Whether a variable is the flag that keeps a registration with the reset registry
// ("kMouseRegistered", "kManagerRegistered"): it holds no state to reset, and is listed only where the
// compiler keeps it in writable data (builds without optimisation, the sanitizer builds).
bool IsRegistrationFlag(const std::string& name);

} // namespace engine::test
