#pragma once

#include "puzzle/game/BoardScene.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace puzzle::rm {

struct XFileMaterial {
    float r = 1, g = 1, b = 1, a = 1;
    float power = 0;
};

// The first mesh of an X file: positions, polygons as vertex indices, normals with a normal index
// per polygon corner (when the file has normals), a texture coordinate per vertex (when it has
// them) and a material per polygon (when it has a material list).
struct XFileMesh {
    std::vector<Vector3> positions;
    std::vector<std::vector<std::uint32_t>> faces;
    std::vector<Vector3> normals;
    std::vector<std::vector<std::uint32_t>> faceNormals;
    std::vector<std::pair<float, float>> uvs;
    std::vector<XFileMaterial> materials;
    std::vector<std::uint32_t> faceMaterials;
};

// The largest counts read; meshes are drawn with 16-bit indices.
inline constexpr std::uint32_t kMaxXFileVertices = 65535;
inline constexpr std::uint32_t kMaxXFileFaces = 65535;
inline constexpr std::uint32_t kMaxFaceCorners = 64;

// Reads the first Mesh data object of a binary X file with 32-bit floats ("xof 0303bin 0032" and
// later minor versions): the token form of the file format, in which a data object is its
// template's name, an optional object name, and braces round numbers (single integers, integer
// lists, float lists) and nested objects. Template definitions and objects other than the mesh
// and its normals, texture coordinates and material list are read past; a mesh inside frames is
// found. Nothing when the file is not such a file, has no mesh, or any count or index is out of
// range or runs past the data.
std::optional<XFileMesh> ReadBinaryXMesh(std::span<const std::uint8_t> bytes);

} // namespace puzzle::rm
