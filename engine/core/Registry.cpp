/*
 * Reads values from one registry key at a time through the platform's store. Open has to succeed
 * first, since both ReadValue overloads skip the store while open_ is false. A failed read goes
 * through Report, which shows the stop box and supplies the false that the caller returns.
 */
#include "engine/core/Registry.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "platform/WinError.h"

namespace engine {
namespace {

using platform::RegistryRoot;

} // namespace

bool Registry::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Resource::IsKindOf(id);
}

ClassId Registry::GetClassId() const
{
    return kClassId;
}

bool Registry::Open(const std::string& basePath, const std::string& subKey)
{
    key_ = basePath + subKey;
    // Trailing backslashes are cut before the lookup: "A\B\" becomes "A\B".
    while (!key_.empty() && key_.back() == '\\')
        key_.pop_back();
    open_ = Engine::Platform().registry.KeyExists(RegistryRoot::LocalMachine, key_);
    if (!open_)
        SetError(platform::winerror::kFileNotFound);
    return open_;
}

bool Registry::ReadValue(const std::string& name, std::string& value, std::size_t size)
{
    std::string read;
    // The limit leaves room for a terminator: with size 10, nine characters pass and ten are
    // refused. The caller's string changes only on success.
    if (!open_ || Engine::Platform().registry.ReadString(RegistryRoot::LocalMachine, key_, name, read) != 0
        || read.size() >= size)
        return Report(name);
    value = read;
    return true;
}

bool Registry::ReadValue(const std::string& name, std::uint32_t& value)
{
    if (!open_ || Engine::Platform().registry.ReadDword(RegistryRoot::LocalMachine, key_, name, value) != 0)
        return Report(name);
    return true;
}

bool Registry::Report(const std::string& name)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kMissingValueFormat, { name }));
    return false;
}

void Registry::Close()
{
    open_ = false;
}

} // namespace engine
