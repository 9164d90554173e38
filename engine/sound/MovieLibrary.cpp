#include "engine/sound/MovieLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "platform/process/ModulePath.h"

#include <memory>

namespace engine {

namespace {

constexpr const char* kLibraryName = "Quilst32";
constexpr const char* kSetPlatformName = "QstSetPlatform";

struct Binding {
    platform::DynamicLibrary library;
    MovieLibraryExports exports;
    bool tried = false;
    bool bound = false;
    std::string failure;
    const MovieLibraryExports* override = nullptr;
};

Binding& TheBinding()
{
    static Binding binding;
    return binding;
}

// The library is let go, so that the next use loads it again and hands it the platform of that
// time: it must not keep one that is gone.
void Unbind()
{
    Binding& binding = TheBinding();
    if (binding.bound) {
        if (auto setPlatform = reinterpret_cast<decltype(&QstSetPlatform)>(binding.library.Symbol(kSetPlatformName)))
            setPlatform(nullptr);
    }
    std::destroy_at(&binding);
    std::construct_at(&binding);
}

[[maybe_unused]] const bool kMovieLibraryRegistered = globals::Register({ "TheBinding()::binding" }, Unbind);

// Resolves the export of `ordinal` into `slot`; false (with the failure noted) when it is missing.
template <typename Fn> bool Resolve(Binding& binding, int ordinal, Fn& slot)
{
    const char* name = video::ExportName(ordinal);
    slot = name ? reinterpret_cast<Fn>(binding.library.Symbol(name)) : nullptr;
    if (!slot)
        binding.failure = std::string("the movie library has no export ") + (name ? name : "?");
    return slot != nullptr;
}

void Bind(Binding& binding)
{
    binding.tried = true;
    std::string folder = platform::ModuleFolder();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string file = platform::DynamicLibrary::FileName(kLibraryName);
    if (!binding.library.OpenInFolder(folder, kLibraryName)) {
        binding.failure = "the movie library " + file + " cannot be loaded from " + folder;
        return;
    }
    MovieLibraryExports& e = binding.exports;
    if (!Resolve(binding, 47, e.open) || !Resolve(binding, 23, e.setOptions) || !Resolve(binding, 2, e.defineWindow)
        || !Resolve(binding, 1, e.defineView) || !Resolve(binding, 24, e.setPlaySpeed) || !Resolve(binding, 44, e.work)
        || !Resolve(binding, 28, e.close)) {
        binding.library.Close();
        return;
    }
    // The library plays its sound and reads its clock through the program's own platform.
    if (auto setPlatform = reinterpret_cast<decltype(&QstSetPlatform)>(binding.library.Symbol(kSetPlatformName)))
        setPlatform(Engine::IsAttached() ? &Engine::Platform() : nullptr);
    binding.bound = true;
}

} // namespace

const MovieLibraryExports* MovieLibrary()
{
    Binding& binding = TheBinding();
    if (binding.override)
        return binding.override;
    if (!binding.tried)
        Bind(binding);
    return binding.bound ? &binding.exports : nullptr;
}

const std::string& MovieLibraryFailure()
{
    return TheBinding().failure;
}

void SetMovieLibraryForTest(const MovieLibraryExports* exports)
{
    TheBinding().override = exports;
}

} // namespace engine
