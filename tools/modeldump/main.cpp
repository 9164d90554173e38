// Activates a model and its animation from a model file (an X file, or a ".kax" cache) the way the
// game does, which writes the binary caches beside it, and prints what the engine built as JSON:
// the parts with their vertices and groups (material, indices) and the keyframe nodes with their parents,
// mesh references and key counts. Error boxes go to standard error; no display is opened, so
// textures are named but not loaded.
//
// usage: modeldump <model file>
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/process/ModulePath.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// A JSON string of any bytes: quotes and backslashes escaped, and every byte outside printable
// ASCII as the character of that number, so the output is valid JSON whatever a file names.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: modeldump <model file>\n";
        return 2;
    }
    auto platform = platform::headless::CreatePlatform(platform::Environment::FromProcess());
    engine::Engine::Attach(*platform);
    // Without a display no texture loads; what the boxes say goes to standard error.
    engine::ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string& text) {
        std::cerr << text << "\n";
        return engine::ErrorBox::kAnswerGoOn;
    });
    // The game's message files beside the tool give its errors their texts.
    engine::DataFolder = platform::ModuleFolder() + "DATA\\";
    const std::filesystem::path path(argv[1]);
    if (std::error_code error; !std::filesystem::is_regular_file(path, error)) {
        std::cerr << "modeldump: cannot open " << path.string() << "\n";
        return 1;
    }
    const std::string folder = path.parent_path().empty() ? std::string() : path.parent_path().string() + "/";
    const std::string name = path.filename().string();

    engine::Model model(folder.c_str(), name.c_str());
    model.Activate();
    engine::AnimKeys keys(folder.c_str(), name.c_str());
    keys.Activate();

    std::cout.precision(9);
    std::cout << "{\"parts\": [";
    for (std::size_t p = 0; p < model.PartCount(); ++p) {
        const engine::BRep& part = *model.Part(p);
        std::cout << (p ? ", " : "") << "{\"name\": " << Quoted(part.GetName())
                  << ", \"vertices\": " << part.GetVertexCount() << ", \"corners\": [";
        // Every vertex as position, normal and texture coordinates.
        for (std::uint32_t v = 0; v < part.GetVertexCount(); ++v) {
            const engine::Vector4& at = *part.GetSourceVertices(v);
            const engine::Vector4& normal = *part.GetSourceNormals(v);
            const engine::TexCoord& uv = *part.GetTexCoords(v);
            std::cout << (v ? ", " : "") << "[" << at.x << ", " << at.y << ", " << at.z << ", " << normal.x << ", "
                      << normal.y << ", " << normal.z << ", " << uv.u << ", " << uv.v << "]";
        }
        std::cout << "], \"groups\": [";
        for (std::uint32_t g = 0; g < part.GetGroupCount(); ++g) {
            const engine::Material* material = part.GetMaterial(g);
            std::cout << (g ? ", " : "") << "{\"material\": " << Quoted(material ? material->GetName() : "")
                      << ", \"indices\": [";
            for (std::uint32_t i = 0; i < part.GetIndexCount(g); ++i)
                std::cout << (i ? ", " : "") << *part.GetIndices(g, i);
            std::cout << "]}";
        }
        std::cout << "]}";
    }
    std::cout << "], \"nodes\": [";
    for (std::size_t n = 0; n < keys.NodeCount(); ++n) {
        const engine::KeyframeTransform& node = *keys.Node(n);
        int parent = -1;
        for (std::size_t i = 0; i < keys.NodeCount(); ++i)
            if (keys.Node(i) == node.Parent())
                parent = static_cast<int>(i);
        std::cout << (n ? ", " : "") << "{\"name\": " << Quoted(node.GetName()) << ", \"parent\": " << parent
                  << ", \"mesh\": " << Quoted(node.MeshReference()) << ", \"keys\": [" << node.rotationKeys.size()
                  << ", " << node.scaleKeys.size() << ", " << node.positionKeys.size() << "]}";
    }
    std::cout << "]}\n";
    return 0;
}
