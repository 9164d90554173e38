/*
 * Hands out shared animations and per-material controllers from two fixed tables that fill on
 * demand. Each Add makes one pass that looks for a match and remembers a free slot on the way. The
 * libraries own what they return, so those pointers end with Clear. Controllers point at
 * animations without owning them, which is why they are destroyed first.
 */
#include "engine/model/AnimUVLibrary.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/model/AnimUV.h"
#include "engine/model/AnimUVController.h"
#include "platform/text/AsciiCase.h"

namespace engine {

AnimUVLibrary& TheAnimUVLibrary()
{
    static AnimUVLibrary library;
    return library;
}

AnimUVControllerLibrary& TheAnimUVControllerLibrary()
{
    static AnimUVControllerLibrary library;
    return library;
}

namespace {
[[maybe_unused]] const bool kAnimUVLibraryRegistered
    = globals::Register({ "TheAnimUVLibrary()::library", "TheAnimUVControllerLibrary()::library" }, [] {
          TheAnimUVControllerLibrary().Clear();
          TheAnimUVLibrary().Clear();
      });
} // namespace

AnimUV* AnimUVLibrary::Add(const char* name)
{
    // Cut before the search because the slots hold the cut form; a longer name compared in full
    // would not match its own entry and would take a new slot at each call.
    const std::string wanted = std::string(name ? name : "").substr(0, kSlotNameLength);
    Slot* free = nullptr;
    for (Slot& slot : slots_) {
        // A free slot does not end the scan, since the wanted entry may lie behind it.
        if (!slot.anim)
            free = &slot;
        else if (platform::EqualsIgnoreCase(slot.name, wanted))
            return slot.anim.get();
    }
    if (!free) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, std::string(kFull) + wanted);
        return slots_[0].anim.get();
    }
    free->name = wanted;
    // The slot is taken even when the file could not be read, so a bad name shows its box once and
    // later calls get the same empty animation.
    free->anim = std::make_unique<AnimUV>(wanted.c_str());
    return free->anim.get();
}

void AnimUVLibrary::Clear()
{
    TheAnimUVControllerLibrary().Clear();
    for (Slot& slot : slots_) {
        slot.anim.reset();
        slot.name.clear();
    }
}

AnimUVController* AnimUVControllerLibrary::Add(const char* name, Material* owner)
{
    const std::string wanted = std::string(name ? name : "").substr(0, kSlotNameLength);
    Slot* free = nullptr;
    for (Slot& slot : slots_) {
        // The owner is read from the controller itself, so until the caller has set it on a new
        // controller, that entry matches just a null owner.
        if (!slot.controller)
            free = &slot;
        else if (slot.controller->owner == owner && platform::EqualsIgnoreCase(slot.name, wanted))
            return slot.controller.get();
    }
    if (!free) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kFull);
        return slots_[0].controller.get();
    }
    free->name = wanted;
    free->controller = std::make_unique<AnimUVController>(wanted.c_str());
    return free->controller.get();
}

void AnimUVControllerLibrary::Clear()
{
    for (Slot& slot : slots_) {
        slot.controller.reset();
        slot.name.clear();
    }
}

} // namespace engine
