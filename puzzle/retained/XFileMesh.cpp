/*
 * Reads the first mesh out of a binary X file: positions, faces, normals, texture coordinates and
 * materials. ReadBinaryXMesh checks the header and starts FindMesh, which goes down through nested
 * frames until ReadMesh can take over. They all share one TokenReader, whose position only moves
 * forward and whose first failure is final, so a function may read several values and check once.
 * Each function has a fixed agreement with its caller about who reads an object's closing brace,
 * and a change on one side needs the same on the other.
 */
#include "puzzle/retained/XFileMesh.h"

#include "platform/bytes/LittleEndian.h"

#include <cstring>
#include <string>

namespace puzzle::rm {

namespace {

// Each is stored as a 16-bit little-endian word. PeekToken returns 0 for no token, so that value
// must stay unused here.
enum Token : std::uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

// Nested objects deeper than this are refused, so a crafted file cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// Once ok_ is false it stays so, and reads then give 0 or empty text without moving on. The bytes
// are not copied and must outlive the reader; there must be at least 16 of them, since reading
// starts there and Has subtracts the position from the size.
class TokenReader {
public:
    explicit TokenReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ >= bytes_.size() && listLeft_ == 0; }

    // Gives 0 at the end, after a failure, or in the middle of a number list, where the next bytes
    // are values and not a token. Looking is not itself a failure; NextToken makes it one.
    std::uint16_t PeekToken()
    {
        if (listLeft_ != 0 || !Has(2))
            return 0;
        return platform::LoadLE16(bytes_.data() + pos_);
    }
    std::uint16_t NextToken()
    {
        const std::uint16_t token = PeekToken();
        if (token == 0)
            ok_ = false;
        else
            pos_ += 2;
        return token;
    }
    // Reads a length and that many characters, with the token before them already taken. The text
    // of a string is laid out alike, so SkipBody uses this for both.
    std::string Name()
    {
        const std::uint32_t length = Word();
        if (!Has(length)) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }
    // Reads past the body of a token that has one.
    void SkipBody(std::uint16_t token)
    {
        switch (token) {
        case kName:
            Name();
            break;
        case kString:
            Name();
            // A string is followed by a separator token, which belongs to it.
            NextToken();
            break;
        case kInteger:
            Word();
            break;
        case kGuid:
            Skip(16);
            break;
        case kIntegerList:
        case kFloatList: {
            const std::uint32_t count = Word();
            // Checked before the multiplication, which could wrap in 32 bits: a count of
            // 0x40000001 would become a skip of only 4 bytes.
            if (count > bytes_.size() / 4) {
                ok_ = false;
                return;
            }
            Skip(count * 4);
            break;
        }
        default:
            break;
        }
    }

    // The next number of the data: from the list being read, else from the next integer or list
    // token; separators are read past.
    std::uint32_t Integer() { return Number(kIntegerList); }
    float Float()
    {
        const std::uint32_t raw = Number(kFloatList);
        float value;
        // The number was read as a 32-bit word; copying its bytes turns it into the float they
        // stand for.
        std::memcpy(&value, &raw, 4);
        return value;
    }

private:
    // Compares with what is left rather than adding to the position, so a huge count cannot
    // overflow the sum.
    bool Has(std::size_t count) const { return ok_ && count <= bytes_.size() - pos_; }
    std::uint32_t Word()
    {
        if (!Has(4)) {
            ok_ = false;
            return 0;
        }
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += 4;
        return platform::LoadLE32(p);
    }
    void Skip(std::size_t count)
    {
        if (!Has(count))
            ok_ = false;
        else
            pos_ += count;
    }
    std::uint32_t Number(std::uint16_t listKind)
    {
        // An integer list of 3 serves three calls from one token; the fourth looks for the next
        // token. The loop also passes over separators and empty lists.
        while (listLeft_ == 0) {
            const std::uint16_t token = NextToken();
            if (!ok_)
                return 0;
            if (token == kComma || token == kSemicolon)
                continue;
            // A single integer comes without a count. It is taken only when integers are wanted;
            // floats have to come in lists.
            if (token == kInteger && listKind == kIntegerList)
                return Word();
            if (token != listKind) {
                ok_ = false;
                return 0;
            }
            listLeft_ = Word();
            listKindInUse_ = listKind;
            // A list longer than the remaining data is refused as soon as its count is known.
            if (listLeft_ > (bytes_.size() - pos_) / 4) {
                ok_ = false;
                listLeft_ = 0;
                return 0;
            }
        }
        // The list still open holds the other kind of number, so the data does not have the
        // expected layout.
        if (listKindInUse_ != listKind) {
            ok_ = false;
            return 0;
        }
        --listLeft_;
        return Word();
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 16; // past the header
    std::uint32_t listLeft_ = 0;
    std::uint16_t listKindInUse_ = 0;
    bool ok_ = true;
};

// Reads to the end of an object whose opening brace has been read, skipping everything in it.
void SkipObjectBody(TokenReader& reader)
{
    // Counts braces instead of calling itself, so deep nesting uses no stack. A number list left
    // half read makes the first NextToken fail.
    int depth = 1;
    while (depth > 0 && reader.Ok()) {
        const std::uint16_t token = reader.NextToken();
        if (token == kOpenBrace)
            ++depth;
        else if (token == kCloseBrace)
            --depth;
        else
            reader.SkipBody(token);
    }
}

// Reads an object's optional name and GUID, and its opening brace; false for a reference or
// a damaged header.
bool OpenObject(TokenReader& reader)
{
    if (reader.PeekToken() == kName) {
        reader.NextToken();
        reader.Name();
    }
    if (reader.PeekToken() == kGuid) {
        reader.NextToken();
        reader.SkipBody(kGuid);
    }
    return reader.NextToken() == kOpenBrace && reader.Ok();
}

// Reads a face count, then for each face its corner count and indices: 1, 3, 0, 1, 2 is one
// triangle. `limit` is the size of the array the indices point into, so accepted ones can be used
// without another check.
bool ReadFaces(TokenReader& reader, std::uint32_t limit, std::vector<std::vector<std::uint32_t>>& faces)
{
    const std::uint32_t count = reader.Integer();
    // The count comes from the file, so it is bounded before memory is taken for it.
    if (!reader.Ok() || count > kMaxXFileFaces)
        return false;
    faces.resize(count);
    for (auto& face : faces) {
        const std::uint32_t corners = reader.Integer();
        if (!reader.Ok() || corners < 3 || corners > kMaxFaceCorners)
            return false;
        face.resize(corners);
        for (auto& index : face) {
            index = reader.Integer();
            if (!reader.Ok() || index >= limit)
                return false;
        }
    }
    return true;
}

bool ReadVectors(TokenReader& reader, std::vector<Vector3>& out)
{
    const std::uint32_t count = reader.Integer();
    if (!reader.Ok() || count > kMaxXFileVertices)
        return false;
    out.resize(count);
    for (auto& v : out) {
        v.x = reader.Float();
        v.y = reader.Float();
        v.z = reader.Float();
    }
    // One check is enough, as a failed read leaves zeros and the failure is remembered.
    return reader.Ok();
}

// Starts after the opening brace and, unlike the other readers of a mesh's parts, also reads the
// closing one.
bool ReadMaterialList(TokenReader& reader, XFileMesh& mesh, int depth)
{
    const std::uint32_t materialCount = reader.Integer();
    const std::uint32_t faceCount = reader.Integer();
    // Fewer entries than faces are accepted; ReadBinaryXMesh fills up the rest.
    if (!reader.Ok() || materialCount > kMaxXFileFaces || faceCount > mesh.faces.size())
        return false;
    mesh.faceMaterials.resize(faceCount);
    for (auto& index : mesh.faceMaterials) {
        index = reader.Integer();
        if (!reader.Ok() || index >= materialCount)
            return false;
    }
    while (reader.Ok() && reader.PeekToken() != kCloseBrace) {
        const std::uint16_t token = reader.NextToken();
        if (token == kComma || token == kSemicolon)
            continue;
        if (token == kOpenBrace) { // a reference to a material defined elsewhere: not kept
            SkipObjectBody(reader);
            // A default material takes the reference's place, so that those after it keep their
            // numbers.
            mesh.materials.push_back({});
            continue;
        }
        if (token != kName || depth >= kMaxDepth)
            return false;
        const std::string type = reader.Name();
        if (!OpenObject(reader))
            return false;
        if (type == "Material") {
            XFileMaterial material;
            material.r = reader.Float();
            material.g = reader.Float();
            material.b = reader.Float();
            material.a = reader.Float();
            material.power = reader.Float();
            for (int i = 0; i < 6; ++i)
                reader.Float(); // specular and emissive colours
            mesh.materials.push_back(material);
        }
        // Reads past whatever else the material holds, up to its closing brace, and past whole
        // objects of other types.
        SkipObjectBody(reader);
    }
    reader.NextToken();
    // More materials than announced are let through, fewer are not, so each face's index has an
    // entry.
    return reader.Ok() && mesh.materials.size() >= materialCount;
}

// Positions and faces come first and in this order; the nested objects are checked against them.
bool ReadMesh(TokenReader& reader, XFileMesh& mesh, int depth)
{
    if (!ReadVectors(reader, mesh.positions)
        || !ReadFaces(reader, static_cast<std::uint32_t>(mesh.positions.size()), mesh.faces))
        return false;
    while (reader.Ok() && reader.PeekToken() != kCloseBrace) {
        const std::uint16_t token = reader.NextToken();
        if (token == kComma || token == kSemicolon)
            continue;
        if (token != kName || depth >= kMaxDepth)
            return false;
        const std::string type = reader.Name();
        if (!OpenObject(reader))
            return false;
        bool ok = true;
        if (type == "MeshNormals") {
            // Normals have faces of their own, which must match the mesh's in number and corners,
            // so that corner c of face i can be looked up in both.
            ok = ReadVectors(reader, mesh.normals)
                && ReadFaces(reader, static_cast<std::uint32_t>(mesh.normals.size()), mesh.faceNormals)
                && mesh.faceNormals.size() == mesh.faces.size();
            for (std::size_t i = 0; ok && i < mesh.faces.size(); ++i)
                ok = mesh.faceNormals[i].size() == mesh.faces[i].size();
        } else if (type == "MeshTextureCoords") {
            const std::uint32_t count = reader.Integer();
            // Texture coordinates go with positions, one pair for each.
            ok = reader.Ok() && count == mesh.positions.size();
            if (ok) {
                mesh.uvs.resize(count);
                for (auto& [u, v] : mesh.uvs) {
                    u = reader.Float();
                    v = reader.Float();
                }
            }
        } else if (type == "MeshMaterialList") {
            ok = ReadMaterialList(reader, mesh, depth + 1);
            if (ok)
                continue; // its closing brace is read
        }
        if (!ok)
            return false;
        SkipObjectBody(reader);
    }
    reader.NextToken();
    return reader.Ok();
}

// Reads objects until the enclosing one ends (or the file does); true once a mesh was read.
bool FindMesh(TokenReader& reader, XFileMesh& mesh, int depth)
{
    // Stops in front of the enclosing object's closing brace and leaves it to the caller.
    while (reader.Ok() && !reader.AtEnd() && reader.PeekToken() != kCloseBrace) {
        const std::uint16_t token = reader.NextToken();
        if (token == kTemplate) {
            reader.NextToken(); // its name token
            reader.Name();
            if (reader.NextToken() != kOpenBrace)
                return false;
            SkipObjectBody(reader);
            continue;
        }
        if (token == kComma || token == kSemicolon)
            continue;
        if (token != kName || depth >= kMaxDepth)
            return false;
        const std::string type = reader.Name();
        if (!OpenObject(reader))
            return false;
        // The first mesh ends the search, whether it could be read or not.
        if (type == "Mesh")
            return ReadMesh(reader, mesh, depth + 1);
        if (type == "Frame") {
            if (FindMesh(reader, mesh, depth + 1))
                return true;
            // A false result has two meanings: with the reader still Ok it is taken as a frame
            // without a mesh, and the search goes on after it.
            if (!reader.Ok())
                return false;
            reader.NextToken(); // the frame's closing brace
            continue;
        }
        SkipObjectBody(reader);
    }
    return false;
}

} // namespace

std::optional<XFileMesh> ReadBinaryXMesh(std::span<const std::uint8_t> bytes)
{
    // The size is tested first because the comparisons reach up to byte 15. Bytes 6 and 7 are not
    // compared.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof 03", 6) != 0
        || std::memcmp(bytes.data() + 8, "bin 0032", 8) != 0)
        return std::nullopt;
    TokenReader reader(bytes);
    XFileMesh mesh;
    if (!FindMesh(reader, mesh, 0))
        return std::nullopt;
    // An absent or empty list stays empty, so back() has an entry to return. With 12 faces and the
    // list 0, 1, the last ten faces get 1.
    if (!mesh.faceMaterials.empty() && mesh.faceMaterials.size() < mesh.faces.size()) {
        // A shorter face-material list repeats its last entry, as the file format allows.
        mesh.faceMaterials.resize(mesh.faces.size(), mesh.faceMaterials.back());
    }
    return mesh;
}

} // namespace puzzle::rm
