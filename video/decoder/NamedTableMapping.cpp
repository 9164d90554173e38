/*
 * Keeps one process-wide registry of tables by name, holding them weakly so that only their users
 * keep a table alive.
 */
#include "video/decoder/NamedTableMapping.h"

#include <map>
#include <mutex>

namespace video {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<const NamedTableMapping::Table>> tables;
    std::map<std::string, int> fills;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

std::shared_ptr<const NamedTableMapping::Table> NamedTableMapping::Open(
    const std::string& name, std::size_t count, FillFn fill)
{
    Registry& registry = TheRegistry();
    // Filling happens under the lock, so nobody sees a half-filled table.
    const std::lock_guard guard(registry.lock);
    // A new name yields an empty pointer here. A table of another size is replaced in the
    // registry, while its holders keep the old one.
    if (auto existing = registry.tables[name].lock(); existing && existing->size() == count)
        return existing;
    auto table = std::make_shared<Table>(count);
    // fill must not call back into this class, because the lock is not recursive.
    fill(*table);
    ++registry.fills[name];
    registry.tables[name] = table;
    return table;
}

int NamedTableMapping::FillCount(const std::string& name)
{
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    const auto it = registry.fills.find(name);
    return it == registry.fills.end() ? 0 : it->second;
}

} // namespace video
