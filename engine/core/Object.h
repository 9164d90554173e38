#pragma once

#include <cstdint>

namespace engine {

// The 16-bit class id that every engine and game class answers: engine classes use the high byte
// 0x20 to 0x26, game classes 0x28.
using ClassId = std::uint16_t;

class BinaryFile;
class File;

// The root of the object model. The virtual operations keep this order in every class:
// destruction, kind test, class id, reading from a text resource file, binary load and save.
class Object {
public:
    static constexpr ClassId kClassId = 0x2003;

    virtual ~Object() = default;
    // True for the class's own id and, through its base, for every base id; only the low 16 bits
    // of the argument count.
    virtual bool IsKindOf(std::uint32_t id) const;
    virtual ClassId GetClassId() const;
    virtual void ParseText(File& file);
    virtual void Load(BinaryFile& file);
    // Writes the class id (two bytes, little-endian). Lists call this, not qualified by the item's
    // class, before each item's own Save, so that the factory can rebuild the item.
    virtual void Save(BinaryFile& file);

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

} // namespace engine
