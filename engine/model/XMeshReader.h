#pragma once

#include <string>

namespace engine {

class Model;
class XWordReader;

// Reads the top-level materials and meshes of a text X file into the model: one part per Mesh
// template in file order, faces fanned into triangles and sorted into one group per material of
// the mesh's MeshMaterialList, normals and texture coordinates per vertex. Materials and their
// textures go into the program's libraries, shared by name. A file that cannot be opened or has
// the wrong header shows its fatal box and leaves the model as it is.
void ReadXMesh(Model& model, const std::string& path);
// The same from words already loaded; `path` names the file in messages.
void ReadXMesh(Model& model, XWordReader& words, const std::string& path);

} // namespace engine
