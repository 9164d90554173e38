#pragma once

#include "platform/d3d/Types3D.h"

#include <cstdint>
#include <string>

namespace engine {

class BinaryFile;
class Material;

// A mesh group's material as the model cache keeps it: the name (32 bytes), the 80-byte material
// record, a texture flag and, when set, the texture's name (32 bytes) and key colour. A group
// without a material is written with an empty name and a cleared record, and reads back without
// one.
struct StoredMaterial {
    static constexpr std::size_t kNameField = 32;
    static constexpr std::uint32_t kRecordSize = 80;

    std::string name;
    platform::MaterialRecord record;
    bool hasTexture = false;
    std::string textureName;
    std::uint32_t keyColour = 0;

    // The library's material of this name as it stands; a new one made from the record (diffuse
    // with alpha; ambient, specular and emissive without; power and ramp size) and the texture
    // when the library has none. Null for an empty name.
    Material* Resolve() const;
};

// False when the file ran short.
bool ReadMaterialRecord(BinaryFile& file, StoredMaterial& stored);
void WriteMaterialRecord(BinaryFile& file, const Material* material);

} // namespace engine
