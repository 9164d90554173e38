/*
 * Keeps the shared textures in a fixed array of slots, each owning its texture and holding the
 * name it was loaded under. Lookups scan the slots by name and hand out plain pointers, which stay
 * valid until RemoveTexture or Clear destroys the texture. The bulk calls release or reload
 * surfaces inside the existing Texture objects, so pointers held elsewhere survive them.
 */
#include "engine/render/TextureManager.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/render/ScreenDevice3D.h"
#include "platform/text/AsciiCase.h"

#include <cstdio>

namespace engine {

TextureManager& TheTextureManager()
{
    static TextureManager manager;
    return manager;
}

namespace {
// The initialiser runs for its side effect, handing over a callback that empties the library. The
// manager is a function-local static, so the callback does not depend on initialisation order
// between source files.
[[maybe_unused]] const bool kTextureManagerRegistered
    = globals::Register({ "TheTextureManager()::manager" }, [] { TheTextureManager().Clear(); });
} // namespace

const TextureManager::Slot* TextureManager::Find(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    for (const Slot& slot : slots_)
        if (slot.texture && platform::EqualsIgnoreCase(slot.name, wanted))
            return &slot;
    return nullptr;
}

Texture* TextureManager::AddTexture(const char* name, std::uint32_t keyColour)
{
    const std::string_view wanted = name ? name : "";
    Slot* free = nullptr;
    // The scan cannot stop at a free slot, since a later one may already hold the name. Each free
    // slot overwrites the last, which leaves the highest.
    for (Slot& slot : slots_) {
        if (!slot.texture)
            free = &slot;
        else if (platform::EqualsIgnoreCase(slot.name, wanted))
            return slot.texture.get();
    }
    if (!free) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kLibraryFull);
        return nullptr;
    }
    free->name = std::string(wanted.substr(0, kSlotNameLength));
    free->texture = std::make_unique<Texture>();
    free->texture->SetName(free->name.c_str());
    // The load's result is not passed on: after a failure the texture keeps its slot, and its
    // handle is 0. ReloadAll or LoadAll can then try it again.
    free->texture->LoadBitmap(TheDevice(), free->name.c_str(), keyColour);
    return free->texture.get();
}

void TextureManager::RemoveTexture(Texture* texture)
{
    // Empty slots hold null, so a null argument would otherwise match the first of them.
    if (!texture)
        return;
    for (Slot& slot : slots_) {
        if (slot.texture.get() == texture) {
            slot.texture.reset();
            slot.name.clear();
            return;
        }
    }
}

void TextureManager::Clear()
{
    for (Slot& slot : slots_) {
        if (!slot.texture)
            continue;
        slot.texture->ReleaseSurfaces();
        slot.texture.reset();
        slot.name.clear();
    }
}

void TextureManager::ReloadAll()
{
    for (Slot& slot : slots_)
        if (slot.texture)
            slot.texture->Reload();
}

void TextureManager::ReleaseAll()
{
    for (Slot& slot : slots_)
        if (slot.texture)
            slot.texture->ReleaseSurfaces();
}

void TextureManager::LoadAll()
{
    // Key colour 0 replaces the one stored in the texture once its new surface is created, so a
    // later ReloadAll uses 0 as well.
    for (Slot& slot : slots_)
        if (slot.texture)
            slot.texture->LoadBitmap(TheDevice(), slot.name.c_str(), 0);
}

platform::TextureHandle TextureManager::GetTextureHandle(const char* name) const
{
    const Slot* slot = Find(name);
    // A result of 0 can also mean a known texture that has no device handle.
    return slot ? slot->texture->Handle() : 0;
}

Texture* TextureManager::GetTextureByName(const char* name) const
{
    if (const Slot* slot = Find(name))
        return slot->texture.get();
    char message[400];
    std::snprintf(message, sizeof message, kNotFound, name ? name : "");
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, message);
    return nullptr;
}

} // namespace engine
