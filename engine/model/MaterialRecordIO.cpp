/*
 * Moves a mesh group's material between memory and a binary record. Reading has two steps:
 * ReadMaterialRecord fills a StoredMaterial without touching the library, then Resolve finds or
 * creates the material of that name. A material already in the library wins, so groups naming the
 * same one share it and later records do not recolour it. The reader and WriteMaterialRecord must
 * keep the same field order.
 */
#include "engine/model/MaterialRecordIO.h"

#include "engine/core/BinaryFile.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"

namespace engine {

namespace {

platform::ColourValue GetColour(BinaryFile& file)
{
    platform::ColourValue c;
    c.r = file.GetF32();
    c.g = file.GetF32();
    c.b = file.GetF32();
    c.a = file.GetF32();
    return c;
}

void PutColour(BinaryFile& file, const platform::ColourValue& c)
{
    file.PutF32(c.r);
    file.PutF32(c.g);
    file.PutF32(c.b);
    file.PutF32(c.a);
}

platform::ColourValue WithoutAlpha(platform::ColourValue c, float alpha)
{
    c.a = alpha;
    return c;
}

} // namespace

bool ReadMaterialRecord(BinaryFile& file, StoredMaterial& stored)
{
    stored.name = file.GetFixedString(StoredMaterial::kNameField);
    // Read only to step past it; the fields below are taken in a fixed layout whatever it says.
    file.GetU32(); // the record's size
    stored.record.diffuse = GetColour(file);
    stored.record.ambient = GetColour(file);
    stored.record.specular = GetColour(file);
    stored.record.emissive = GetColour(file);
    stored.record.power = file.GetF32();
    // Resolve does not carry this number over; it attaches the texture by name instead.
    stored.record.texture = file.GetU32();
    stored.record.rampSize = file.GetU32();
    // The name and key colour follow only when the flag is 1, so reading them regardless would
    // misplace everything after this record.
    stored.hasTexture = file.GetU8() == 1;
    if (stored.hasTexture) {
        stored.textureName = file.GetFixedString(StoredMaterial::kNameField);
        stored.keyColour = file.GetU32();
    }
    return !file.HasError();
}

Material* StoredMaterial::Resolve() const
{
    if (name.empty())
        return nullptr;
    Texture* texture = hasTexture ? TheTextureManager().AddTexture(textureName.c_str(), keyColour) : nullptr;
    MaterialLibrary& library = TheMaterialLibrary();
    // Asked before Add, since afterwards nothing here would tell a new material, which needs
    // filling, from a shared one.
    if (library.IndexOf(name.c_str()) >= 0)
        return library.Add(name.c_str());
    Material* material = library.Add(name.c_str());
    if (!material)
        return nullptr;
    platform::MaterialRecord& r = material->record;
    r.diffuse = record.diffuse;
    // These three colours keep the new material's own alpha: a stored (1, 0, 0, 0.5) over an alpha
    // of 1 becomes (1, 0, 0, 1).
    r.ambient = WithoutAlpha(record.ambient, r.ambient.a);
    r.specular = WithoutAlpha(record.specular, r.specular.a);
    r.emissive = WithoutAlpha(record.emissive, r.emissive.a);
    r.power = record.power;
    r.rampSize = record.rampSize;
    material->changed = true;
    if (texture)
        material->AttachTexture(texture);
    return material;
}

void WriteMaterialRecord(BinaryFile& file, const Material* material)
{
    const platform::MaterialRecord record = material ? material->record : platform::MaterialRecord {};
    file.PutFixedString(material ? material->GetName() : "", StoredMaterial::kNameField);
    // The size counts itself: 4 bytes here, 4 x 16 for the colours and 3 x 4 for power, texture
    // and ramp size make 80.
    file.PutU32(StoredMaterial::kRecordSize);
    PutColour(file, record.diffuse);
    PutColour(file, record.ambient);
    PutColour(file, record.specular);
    PutColour(file, record.emissive);
    file.PutF32(record.power);
    file.PutU32(record.texture);
    file.PutU32(record.rampSize);
    const Texture* texture = material ? material->texture : nullptr;
    file.PutU8(texture ? 1 : 0);
    if (texture) {
        file.PutFixedString(texture->GetName(), StoredMaterial::kNameField);
        file.PutU32(texture->GetKeyColor());
    }
}

} // namespace engine
