#pragma once

#include "platform/Environment.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot : std::uint32_t { LocalMachine, CurrentUser };

// Value types with the Windows type numbers.
enum class RegistryType : std::uint32_t { String = 1, Binary = 3, Dword = 4 };

// The registry: keys and values under the two Windows roots, kept in a text file (the format of a
// ".reg" export) so that a person can read and edit it. Key paths use backslashes; keys and value
// names are matched without regard to case. Every call reads the file afresh and every change
// rewrites it through a temporary file and a rename under a lock, so several processes can share
// one store; a change that cannot take the lock fails with the lock file's error rather than risk
// losing another process's value. Calls answer Windows error numbers: kFileNotFound for a missing key or value,
// kInvalidData for a value of another type, kMoreData when a caller's size limit is too small.
class RegistryStore {
public:
    explicit RegistryStore(std::string filePath)
        : path_(std::move(filePath))
    {
    }

    // PLATFORM_REGISTRY, else $XDG_CONFIG_HOME/zorby/registry.txt, else ~/.config/zorby/registry.txt.
    static std::string DefaultPath(const Environment& env);

    const std::string& Path() const { return path_; }

    bool KeyExists(RegistryRoot root, std::string_view key) const;
    [[nodiscard]] std::uint32_t ReadString(
        RegistryRoot root, std::string_view key, std::string_view name, std::string& value) const;
    [[nodiscard]] std::uint32_t ReadDword(
        RegistryRoot root, std::string_view key, std::string_view name, std::uint32_t& value) const;
    [[nodiscard]] std::uint32_t ReadBinary(
        RegistryRoot root, std::string_view key, std::string_view name, std::vector<std::uint8_t>& value) const;
    // The value's type and raw bytes (a string without its terminator, a dword as 4 little-endian bytes).
    [[nodiscard]] std::uint32_t ReadRaw(RegistryRoot root, std::string_view key, std::string_view name,
        RegistryType& type, std::vector<std::uint8_t>& data) const;

    // Writes create the key and its parents.
    [[nodiscard]] std::uint32_t WriteString(
        RegistryRoot root, std::string_view key, std::string_view name, std::string_view value);
    [[nodiscard]] std::uint32_t WriteDword(
        RegistryRoot root, std::string_view key, std::string_view name, std::uint32_t value);
    [[nodiscard]] std::uint32_t WriteBinary(
        RegistryRoot root, std::string_view key, std::string_view name, const std::vector<std::uint8_t>& value);
    [[nodiscard]] std::uint32_t CreateKey(RegistryRoot root, std::string_view key);
    [[nodiscard]] std::uint32_t DeleteValue(RegistryRoot root, std::string_view key, std::string_view name);
    // Deletes the key with every key below it.
    [[nodiscard]] std::uint32_t DeleteKey(RegistryRoot root, std::string_view key);

    // The value names of a key in file order (empty when the key is missing).
    std::vector<std::string> ValueNames(RegistryRoot root, std::string_view key) const;

    struct Value {
        std::string name;
        RegistryType type = RegistryType::String;
        std::vector<std::uint8_t> data;
    };
    struct Key {
        std::string path; // "HKEY_CURRENT_USER\\Software\\..." as first written
        std::vector<Value> values;
    };
    // The whole store, keyed by the lower-cased full path.
    using Contents = std::map<std::string, Key>;

    // Reads a store's text; lines that are not understood are skipped, so a hand-edited file
    // never stops the program.
    static Contents Parse(std::string_view text);
    static std::string Format(const Contents& contents);

private:
    Contents Load() const;
    [[nodiscard]] std::uint32_t Store(const Contents& contents) const;
    template <typename Change> std::uint32_t Modify(Change change);

    std::string path_;
};

} // namespace platform
