/*
 * Keeps the binding's surface pointer in step with an optional library that offers two surfaces,
 * with kDirectSurface deciding which one is asked for. Acquiring leaves a surface that is already
 * bound alone, while fetching replaces it, even with null.
 */
#include "video/display/OutputSurface.h"

namespace video {
namespace {

platform::Surface* AskLibrary(const DisplayBinding& binding)
{
    OutputSurfaceLibrary* library = binding.services->surfaces;
    if (library == nullptr)
        return nullptr;
    return (binding.flags & bindingflag::kDirectSurface) ? library->DirectSurface() : library->WindowSurface();
}

} // namespace

bool AcquireOutputSurface(DisplayBinding& binding)
{
    if (binding.surface != nullptr)
        return true;
    binding.surface = AskLibrary(binding);
    OutputSurfaceLibrary* library = binding.services->surfaces;
    // The order is fixed: completion is tried only after InitWindow succeeds, and the library is
    // asked again only after both.
    if (binding.surface == nullptr && library != nullptr && library->InitWindow(binding.window)
        && library->CompleteInit())
        binding.surface = AskLibrary(binding);
    return binding.surface != nullptr;
}

void ReleaseOutputSurface(DisplayBinding& binding)
{
    if (binding.services->surfaces != nullptr)
        binding.services->surfaces->Release();
    // Cleared even without a library, so a surface supplied by the caller is dropped too.
    binding.surface = nullptr;
}

void FetchOutputSurface(DisplayBinding& binding, bool direct)
{
    // The flag must be updated first, because AskLibrary reads it to choose the surface.
    if (direct)
        binding.flags |= bindingflag::kDirectSurface;
    else
        binding.flags &= ~bindingflag::kDirectSurface;
    binding.surface = AskLibrary(binding);
}

} // namespace video
