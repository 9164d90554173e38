/*
 * Decides whether an object is filled from its binary cache or from its text source, and writes
 * the cache again after a text read. The formats stay behind the rule's callbacks; the object's
 * error state is how a failed cache load is noticed.
 */
#include "engine/model/AssetCache.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/Resource.h"
#include "platform/text/AsciiCase.h"

namespace engine {

void ActivateFromCache(Resource& object, const AssetCacheRule& rule)
{
    const std::string fileName(object.GetFileName());
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return;
    const std::string extension = fileName.substr(dot);
    // A file named with the cache's own extension has no text to fall back on: "a.kaa" is used as
    // it stands, while "a.x" leads to "a.kaa".
    const bool hasText = !platform::EqualsIgnoreCase(extension, rule.cacheExtension);
    const std::string cacheName = hasText ? fileName.substr(0, dot) + std::string(rule.cacheExtension) : fileName;
    // Joined directly to the file name further down, so the folder has to end with its own
    // separator.
    const std::string folder = object.GetDescription().value_or(std::string());

    {
        // Scoped so that this reader is gone before the same file is created for writing.
        BinaryFile cache;
        if (cache.Open(folder.c_str(), cacheName.c_str())) {
            bool textIsNewer = false;
            if (hasText) {
                File text;
                if (text.Open(folder.c_str(), fileName.c_str(), File::kRead, false))
                    textIsNewer = text.GetTimeStamp() > cache.GetTimeStamp();
                text.Close();
            }
            if (!textIsNewer) {
                // An error left from earlier would make a good load look failed.
                object.ClearError();
                rule.load(cache);
                cache.Close();
                if (!object.HasError())
                    return;
                object.ClearError();
            }
        }
    }
    if (!hasText)
        return;
    if (extension == ".x")
        rule.readText(folder + fileName);
    if (!rule.hasContent())
        return;
    BinaryFile cache;
    if (cache.Create(folder.c_str(), cacheName.c_str(), rule.title))
        rule.save(cache);
    cache.Close();
}

} // namespace engine
