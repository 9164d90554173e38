#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class AnimUV;
class AnimUVController;
class Material;

// The program's libraries of UV animations (by file name) and of their controllers (by name and
// owner material), 1024 slots each; names compare without regard to case and a new entry takes
// the free slot with the highest index.
class AnimUVLibrary {
public:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kSlotNameLength = 127;
    static constexpr const char* kFull = "Attempting to add AnimUV to library, all slots are taken.  AnimUV ";

    // The animation of that name, else one read from ArtFolder + name. A full library shows its
    // fatal box and answers the animation of slot 0.
    AnimUV* Add(const char* name);
    // Destroys every animation and every controller.
    void Clear();

private:
    struct Slot {
        std::unique_ptr<AnimUV> anim;
        std::string name;
    };
    std::array<Slot, kSlots> slots_;
};

class AnimUVControllerLibrary {
public:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kSlotNameLength = 127;
    static constexpr const char* kFull = "Attempting to add AnimUVController to library, all slots are taken.  ";

    // The controller of that name and exactly this owner, else a new one (period 50, the rest 0)
    // whose animation and owner the caller sets. A full library shows its fatal box and answers
    // the controller of slot 0.
    AnimUVController* Add(const char* name, Material* owner);
    void Clear();

private:
    struct Slot {
        std::unique_ptr<AnimUVController> controller;
        std::string name;
    };
    std::array<Slot, kSlots> slots_;
};

AnimUVLibrary& TheAnimUVLibrary();
AnimUVControllerLibrary& TheAnimUVControllerLibrary();

} // namespace engine
