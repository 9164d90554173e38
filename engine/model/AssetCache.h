#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class BinaryFile;
class Resource;

// How an asset with a text source and a binary cache beside it is activated. The object's
// description is the folder, its file name the text source (or, with the cache's extension, the
// cache alone). The cache is read when it opens and is not older than the text (DOS time stamps;
// equal stamps read the cache); a cache that does not read falls back to the text; a text source
// whose extension is exactly ".x" is read, and when that gave the object content the cache is
// written again.
struct AssetCacheRule {
    std::string_view cacheExtension; // ".kax", ".kaa"
    std::string_view title;
    std::function<void(BinaryFile&)> load;
    std::function<void(const std::string& path)> readText;
    std::function<bool()> hasContent;
    std::function<void(BinaryFile&)> save;
};

void ActivateFromCache(Resource& object, const AssetCacheRule& rule);

} // namespace engine
