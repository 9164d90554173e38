/*
 * Builds a name as one slash, the escaped namespace, a dot and the escaped object name, so the
 * same object name in two namespaces gives two results.
 */
#include "platform/ipc/IpcName.h"

#include <unistd.h>

namespace platform::ipc {

namespace {

void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '.' || byte == '-';
        if (plain) {
            out += c;
        } else {
            // An underscore in the input is escaped too, as _5F, so each underscore in the output
            // starts an escape and different texts cannot collide; a space (0x20) gives _20.
            out += '_';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
}

} // namespace

std::string PosixName(std::string_view nameSpace, std::string_view windowsName)
{
    std::string name = "/";
    AppendEscaped(name, nameSpace);
    name += '.';
    AppendEscaped(name, windowsName);
    return name;
}

std::string Namespace(const Environment& env)
{
    std::string configured = env.Get("PLATFORM_IPC_NAMESPACE");
    // An empty setting counts as unset.
    if (!configured.empty())
        return configured;
    return "zorby-" + std::to_string(getuid());
}

} // namespace platform::ipc
