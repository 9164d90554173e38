/*
 * Shares materials by name through a fixed array of slots, where a null material pointer marks a
 * slot as free. Lookups scan upwards from slot 0 while new entries fill from the top, so the first
 * one lands in slot 2047. ReleaseAll and RecreateAll touch only the device side and leave pointers
 * to the materials valid; Clear destroys the objects.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/ScreenDevice3D.h"
#include "platform/text/AsciiCase.h"

namespace engine {

MaterialLibrary& TheMaterialLibrary()
{
    static MaterialLibrary library;
    return library;
}

namespace {
[[maybe_unused]] const bool kMaterialLibraryRegistered
    = globals::Register({ "TheMaterialLibrary()::library" }, [] { TheMaterialLibrary().Clear(); });
} // namespace

MaterialLibrary::Slot* MaterialLibrary::FreeSlot()
{
    Slot* free = nullptr;
    // The loop has no early exit, so the last free slot wins.
    for (Slot& slot : slots_)
        if (!slot.material)
            free = &slot;
    if (!free)
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kLibraryFull);
    return free;
}

Material* MaterialLibrary::Add(const char* name)
{
    // A string_view must not be built from a null pointer, hence the test.
    const std::string_view wanted = name ? name : "";
    for (Slot& slot : slots_)
        if (slot.material && platform::EqualsIgnoreCase(slot.name, wanted))
            return slot.material.get();
    Slot* free = FreeSlot();
    if (!free)
        return nullptr;
    free->name = std::string(wanted.substr(0, kSlotNameLength));
    free->material = std::make_unique<Material>(TheRenderer());
    free->material->SetName(free->name.c_str());
    return free->material.get();
}

Material* MaterialLibrary::AddExisting(Material* material)
{
    if (!material)
        return nullptr;
    // Matching by pointer keeps two slots from owning, and later deleting, one object. Names are
    // not compared, so two slots can share a name; lookups then find the lower slot, which is the
    // later arrival.
    for (Slot& slot : slots_)
        if (slot.material.get() == material)
            return material;
    Slot* free = FreeSlot();
    if (!free)
        return nullptr;
    free->name = std::string(material->GetName());
    free->material.reset(material);
    return material;
}

int MaterialLibrary::IndexOf(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].material && platform::EqualsIgnoreCase(slots_[i].name, wanted))
            return static_cast<int>(i);
    return -1;
}

void MaterialLibrary::Clear()
{
    for (Slot& slot : slots_) {
        // The destructor releases a live device material through the renderer, so the renderer
        // must still exist here.
        slot.material.reset();
        slot.name.clear();
    }
}

void MaterialLibrary::ReleaseAll()
{
    for (Slot& slot : slots_)
        if (slot.material)
            slot.material->ReleaseDeviceMaterial();
}

void MaterialLibrary::RecreateAll()
{
    // After RestoreAll in this mode the handles therefore stay 0.
    if (TheDisplayOptions.renderMode == kRenderRasteriser)
        return;
    for (Slot& slot : slots_)
        if (slot.material)
            slot.material->RecreateDeviceMaterial();
}

void MaterialLibrary::RestoreAll()
{
    ReleaseAll();
    RecreateAll();
}

} // namespace engine
