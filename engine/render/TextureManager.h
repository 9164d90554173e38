#pragma once

#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The program's one library of textures by name (compared without regard to case): a texture is
// loaded once and shared by every material that names it. A new texture takes the free slot with
// the highest index.
class TextureManager {
public:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kSlotNameLength = 255;
    static constexpr const char* kLibraryFull
        = "Attempting to add a texture to library, all slots are taken.  Remove a texture first.";
    static constexpr const char* kNotFound = "TextureManager.GetTextureByName() Texture Not Found:  %s";

    TextureManager() = default;
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The texture of that name when the library has it (the key colour is then ignored); else a
    // new one loaded with the screen's device. A full library shows its error and answers null.
    Texture* AddTexture(const char* name, std::uint32_t keyColour);
    // Destroys the texture and frees its slot; nothing when no slot holds it.
    void RemoveTexture(Texture* texture);
    // Releases, destroys and frees every texture.
    void Clear();
    // Every texture loaded again in place (after the display's surfaces were lost).
    void ReloadAll();
    // Every texture's surfaces released; the slots and textures stay.
    void ReleaseAll();
    // Every texture loaded again by its slot name with key colour 0 (after a mode change).
    void LoadAll();
    // The handle of the named texture, 0 when there is none.
    platform::TextureHandle GetTextureHandle(const char* name) const;
    // The named texture; when none, its error box and null.
    Texture* GetTextureByName(const char* name) const;

    Texture* SlotTexture(std::size_t slot) const { return slots_[slot].texture.get(); }

private:
    struct Slot {
        std::unique_ptr<Texture> texture;
        std::string name;
    };
    const Slot* Find(const char* name) const;

    std::array<Slot, kSlots> slots_;
};

TextureManager& TheTextureManager();

} // namespace engine
