#pragma once

#include "engine/render/Material.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

// The program's one library of materials by name (compared without regard to case), so that
// every mesh naming a material shares one object. A new entry takes the free slot with the
// highest index.
class MaterialLibrary {
public:
    static constexpr std::size_t kSlots = 2048;
    static constexpr std::size_t kSlotNameLength = 255;
    static constexpr const char* kLibraryFull
        = "Attempting to add a material to library, all slots are taken.  Remove some materials first.";

    MaterialLibrary() = default;
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    // The material of that name, else a new one with the screen's renderer. A full library shows
    // its error and answers null.
    Material* Add(const char* name);
    // Takes a material made elsewhere (with new) under its own name; the library owns it from now
    // on. Answers it, also when a slot holds it already (no second slot is used). A full library
    // shows its error and answers null: the material then stays the caller's.
    Material* AddExisting(Material* material);
    // The slot of the first material of that name, or -1.
    int IndexOf(const char* name) const;
    Material* SlotMaterial(std::size_t slot) const { return slots_[slot].material.get(); }
    // Destroys every material and frees every slot.
    void Clear();
    // Every device material released.
    void ReleaseAll();
    // Every device material made again (nothing in the rasteriser render mode).
    void RecreateAll();
    // ReleaseAll, then RecreateAll.
    void RestoreAll();

private:
    struct Slot {
        std::unique_ptr<Material> material;
        std::string name;
    };
    Slot* FreeSlot();

    std::array<Slot, kSlots> slots_;
};

MaterialLibrary& TheMaterialLibrary();

} // namespace engine
