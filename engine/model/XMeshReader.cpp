/*
 * Turns the words of a text X file into model parts and library materials. ReadXMesh checks the
 * header words, then a MeshReader walks the top level, picking a reader by the template's name and
 * skipping other blocks whole, so a mesh inside a Frame is not read. The template readers share
 * one look-ahead rule: each returns with the word after its template already in the reader, and
 * Run goes on from that word. Materials are remembered as they are read, so a mesh finds only
 * those before it in the file.
 */
#include "engine/model/XMeshReader.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "engine/model/Model.h"
#include "engine/model/XWordReader.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "platform/text/AsciiCase.h"

#include <memory>
#include <vector>

namespace engine {

namespace {

// Materials past this count still reach the library, but no mesh of the file can refer to them.
constexpr std::size_t kMaxMaterials = 256;
// Faces past this are read and dropped; the same bound cuts the face material list, so both stay
// in step.
constexpr long kMaxFaces = 100000;
// Corners kept of one face: 64 of them fan into 62 triangles.
constexpr long kMaxFaceIndices = 64;
constexpr long kMaxMeshMaterials = 256;

// One Material template of the file being read.
struct XMaterial {
    std::string name;
    Material* material = nullptr;
    int libraryIndex = -1;
};

class MeshReader {
public:
    MeshReader(XWordReader& words)
        : words_(words)
    {
    }

    void Run(Model& model);

private:
    // Each reads its template and leaves the word after it in the reader (false at the end).
    bool ReadMaterial();
    bool ReadMesh(BRep& part);

    XWordReader& words_;
    std::vector<XMaterial> materials_;
};

void ShowFatal(const char* format, const std::string& path)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(format, { path }));
}

bool MeshReader::ReadMaterial()
{
    const std::string name = words_.NextWord() ? words_.Word() : std::string();
    // The eleven numbers are the face colour (four), the power, the specular colour and the
    // emissive colour (three each). v[3], the colour's alpha, is read but not stored.
    float v[11];
    for (float& value : v)
        value = words_.NextFloat();
    Texture* texture = nullptr;
    bool more = words_.NextWord();
    if (more && platform::EqualsIgnoreCase(words_.Word(), "TextureFileName")) {
        if (words_.NextWord())
            texture = TheTextureManager().AddTexture(words_.Word().c_str(), 0);
        more = words_.NextWord();
    }
    MaterialLibrary& library = TheMaterialLibrary();
    Material* material = library.Add(name.c_str());
    if (material) {
        platform::MaterialRecord& r = material->record;
        r.diffuse.r = r.ambient.r = v[0];
        r.diffuse.g = r.ambient.g = v[1];
        r.diffuse.b = r.ambient.b = v[2];
        r.power = v[4];
        r.specular.r = v[5];
        r.specular.g = v[6];
        r.specular.b = v[7];
        r.emissive.r = v[8];
        r.emissive.g = v[9];
        r.emissive.b = v[10];
        r.rampSize = 1;
        material->texture = nullptr;
        r.texture = 0;
        material->AttachTexture(texture);
        material->changed = true;
    }
    if (materials_.size() < kMaxMaterials)
        materials_.push_back({ name, material, library.IndexOf(name.c_str()) });
    return more;
}

bool MeshReader::ReadMesh(BRep& part)
{
    part.SetName(words_.NextWord() ? words_.Word().c_str() : "");
    long vertexCount = words_.NextInteger();
    if (vertexCount < 0)
        vertexCount = 0;
    const auto stored = static_cast<std::uint32_t>(std::min<long>(vertexCount, BRep::kMaxVertices));
    part.AllocVertices(stored);
    // Vertices beyond the stored count are still read, so that the face count that follows is
    // found at its place.
    for (long i = 0; i < vertexCount; ++i) {
        const float x = words_.NextFloat(), y = words_.NextFloat(), z = words_.NextFloat();
        if (i < static_cast<long>(stored))
            part.SourceVertices()[i] = { x, y, z, 1.0f };
        if (words_.AtEnd())
            break;
    }
    part.CalcBounds();

    // Faces as triangle lists; a face that names a vertex beyond the count draws nothing.
    std::vector<std::vector<std::uint16_t>> faces;
    const long faceCount = words_.NextInteger();
    for (long f = 0; f < faceCount && !words_.AtEnd(); ++f) {
        const long count = words_.NextInteger();
        std::vector<std::uint16_t> indices;
        bool valid = count > 0;
        for (long i = 0; i < count && !words_.AtEnd(); ++i) {
            const long index = words_.NextInteger();
            // An index below "stored" fits the 16-bit cast only while BRep::kMaxVertices is at
            // most 65536. A bad index past the 64th corner still empties the face.
            if (index < 0 || index >= static_cast<long>(stored))
                valid = false;
            else if (i < kMaxFaceIndices)
                indices.push_back(static_cast<std::uint16_t>(index));
        }
        // One or two corners become a triangle without area; more are fanned around the first, so
        // corners 0 1 2 3 give 0 1 2 and 0 2 3.
        std::vector<std::uint16_t> triangles;
        if (valid && indices.size() == 1)
            triangles = { indices[0], indices[0], indices[0] };
        else if (valid && indices.size() == 2)
            triangles = { indices[0], indices[1], indices[0] };
        else if (valid)
            for (std::size_t i = 1; i + 1 < indices.size(); ++i)
                triangles.insert(triangles.end(), { indices[0], indices[i], indices[i + 1] });
        // An invalid face is pushed empty, not left out, because the material list finds faces by
        // their position.
        if (f < kMaxFaces)
            faces.push_back(std::move(triangles));
    }

    // The optional sections are tried once each in this order; one that comes out of turn stays in
    // the reader and Run skips it.
    bool more = words_.NextWord();
    if (more && platform::EqualsIgnoreCase(words_.Word(), "MeshMaterialList")) {
        const long materialCount = std::max(0L, words_.NextInteger());
        const long entryCount = words_.NextInteger();
        std::vector<long> faceMaterials;
        for (long i = 0; i < entryCount && !words_.AtEnd(); ++i) {
            const long number = words_.NextInteger();
            if (i < kMaxFaces)
                faceMaterials.push_back(number);
        }
        const long groups = std::min(materialCount, kMaxMeshMaterials);
        part.AllocGroups(static_cast<std::uint32_t>(groups));
        std::vector<std::vector<std::uint16_t>> groupIndices(static_cast<std::size_t>(groups));
        for (std::size_t f = 0; f < faces.size(); ++f) {
            // A list of one number covers the whole mesh. Otherwise a face past the list's end
            // keeps -1 and, like one whose number is not below "groups", goes into no group: with
            // three faces and the list 0, 1 the third lands nowhere.
            long number = -1;
            if (faceMaterials.size() == 1)
                number = faceMaterials[0];
            else if (f < faceMaterials.size())
                number = faceMaterials[f];
            if (number >= 0 && number < groups)
                groupIndices[static_cast<std::size_t>(number)].insert(
                    groupIndices[static_cast<std::size_t>(number)].end(), faces[f].begin(), faces[f].end());
        }
        // Runs over the file's count, not the capped one, so that references past the last group
        // are still consumed.
        for (long g = 0; g < materialCount && !words_.AtEnd(); ++g) {
            const std::string reference = words_.NextWord() ? words_.Word() : std::string();
            if (g >= groups)
                continue;
            const auto group = static_cast<std::uint32_t>(g);
            part.AllocGroupIndices(group, static_cast<std::uint32_t>(groupIndices[group].size()));
            std::copy(groupIndices[group].begin(), groupIndices[group].end(), part.GroupIndices(group));
            // The first material of that name wins; with no match the group keeps its indices and
            // gets no material here.
            for (const XMaterial& m : materials_)
                if (platform::EqualsIgnoreCase(m.name, reference)) {
                    part.SetMaterial(group, m.material);
                    part.SetMaterialManagerIndex(group, m.libraryIndex);
                    break;
                }
        }
        more = words_.NextWord();
    }
    if (more && platform::EqualsIgnoreCase(words_.Word(), "MeshNormals")) {
        const long count = words_.NextInteger();
        for (long i = 0; i < count && !words_.AtEnd(); ++i) {
            const float x = words_.NextFloat(), y = words_.NextFloat(), z = words_.NextFloat();
            if (i < static_cast<long>(stored))
                part.SourceNormals()[i] = { x, y, z, 1.0f };
        }
        // Normals are matched to vertices by number alone. The face lists are read only to reach
        // the next section.
        const long faceLists = words_.NextInteger();
        for (long f = 0; f < faceLists && !words_.AtEnd(); ++f) {
            const long count = words_.NextInteger();
            for (long i = 0; i < count && !words_.AtEnd(); ++i)
                words_.NextWord();
        }
        more = words_.NextWord();
    }
    if (more && platform::EqualsIgnoreCase(words_.Word(), "MeshTextureCoords")) {
        const long count = words_.NextInteger();
        for (long i = 0; i < count && !words_.AtEnd(); ++i) {
            const float u = words_.NextFloat(), v = words_.NextFloat();
            if (i < static_cast<long>(stored))
                part.TexCoords()[i] = { u, v };
        }
        more = words_.NextWord();
    }
    part.ResetLinks(0);
    return more;
}

void MeshReader::Run(Model& model)
{
    std::vector<std::unique_ptr<BRep>> parts;
    bool more = words_.NextWord();
    while (more) {
        // A copy, because the template readers overwrite the reader's word.
        const std::string word = words_.Word();
        if (platform::EqualsIgnoreCase(word, "template") || platform::EqualsIgnoreCase(word, "Header")) {
            words_.SkipTo('}');
            more = words_.NextWord();
        } else if (platform::EqualsIgnoreCase(word, "Material")) {
            more = ReadMaterial();
        } else if (platform::EqualsIgnoreCase(word, "Mesh")) {
            parts.push_back(std::make_unique<BRep>());
            more = ReadMesh(*parts.back());
        } else {
            words_.SkipBlock();
            more = words_.NextWord();
        }
    }
    // Replaces the model's parts even when no mesh was found or the file ended early; up to here
    // the model is untouched.
    model.SetParts(std::move(parts));
}

} // namespace

void ReadXMesh(Model& model, const std::string& path)
{
    XWordReader words;
    if (!words.Open(path)) {
        ShowFatal(XWordReader::kCannotOpen, path);
        return;
    }
    ReadXMesh(model, words, path);
}

void ReadXMesh(Model& model, XWordReader& words, const std::string& path)
{
    if (!words.NextWord() || words.Word() != XWordReader::kMagic) {
        ShowFatal(XWordReader::kNotXof, path);
        return;
    }
    if (!words.NextWord() || words.Word() != XWordReader::kTextFormat) {
        ShowFatal(XWordReader::kNotAscii, path);
        return;
    }
    // The third header word, the float size, is passed over unchecked.
    words.NextWord();
    MeshReader(words).Run(model);
}

} // namespace engine
