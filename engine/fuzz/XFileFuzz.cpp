// Reads arbitrary bytes as a text X file with both readers, then writes what they built into the
// model and animation caches and reads those back.
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/Model.h"
#include "engine/model/XAnimationReader.h"
#include "engine/model/XMeshReader.h"
#include "engine/model/XWordReader.h"
#include "engine/testing/FuzzFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string&) { return 1; });
    // Built with an explicit length, so that a zero byte in the input does not cut the text short.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::fuzz::FuzzFile input("input.x", data, size);
    // This model is not activated: its content comes from the text handed to ReadXMesh, unlike the
    // cached one below.
    engine::Model model(input.Folder().c_str(), "input.x");
    engine::XWordReader words;
    words.SetText(text);
    engine::ReadXMesh(model, words, "input.x");
    engine::AnimKeys keys(input.Folder().c_str(), "input.x");
    // The mesh reader has already taken words from this reader, so the text is set again to give
    // the animation reader all of it.
    words.SetText(text);
    engine::ReadXAnimation(keys, words);
    {
        // Each writer has its own scope, so that its file object is gone before the cache is read
        // back.
        engine::BinaryFile out;
        // The reader's result is not checked, so whatever state it left the model in is what gets
        // saved.
        if (out.Create(input.Folder().c_str(), "input.kax", engine::Model::kCacheTitle))
            model.Save(out);
    }
    {
        engine::BinaryFile out;
        if (out.Create(input.Folder().c_str(), "input.kaa", engine::AnimKeys::kCacheTitle))
            keys.Save(out);
    }
    // New objects under the cache names, so that nothing carries over in memory from the ones that
    // wrote the files.
    engine::Model cachedModel(input.Folder().c_str(), "input.kax");
    cachedModel.Activate();
    engine::AnimKeys cachedKeys(input.Folder().c_str(), "input.kaa");
    cachedKeys.Activate();
    return 0;
}
