/*
 * Keeps registry keys and their values in one text file, with a [path] line for a key and
 * "name"=data lines below it for its values. Reads load and parse the whole file again on each
 * call and take no lock. Changes pass through Modify, which locks, loads, lets a callback edit the
 * parsed contents and then replaces the file by a rename. Keys are looked up by their lower-cased
 * full path and values by their lower-cased name, while the spelling to be written is kept beside
 * them. Outcomes are reported as Windows error codes.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/WinError.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/text/AsciiCase.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Starts with ';', so Parse passes over it as a comment.
constexpr std::string_view kHeader = "; registry store\n";

std::string_view RootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// "SOFTWARE/Studio\\Title\\" -> "HKEY_LOCAL_MACHINE\\SOFTWARE\\Studio\\Title"
std::string FullPath(RegistryRoot root, std::string_view key)
{
    std::string path(RootName(root));
    std::string part;
    auto flush = [&] {
        // Skipping empty parts makes leading, trailing and doubled separators harmless, so
        // different spellings of a path meet in one key.
        if (!part.empty())
            path += "\\" + part;
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    // The last part may have no separator after it and would be lost without this call.
    flush();
    return path;
}

// The result points into `contents` and is good only as long as that object lives unchanged. Null
// means that the key or the value is missing.
const RegistryStore::Value* FindValue(
    const RegistryStore::Contents& contents, const std::string& fullPath, std::string_view name)
{
    auto key = contents.find(ToLowerAscii(fullPath));
    if (key == contents.end())
        return nullptr;
    const std::string lowered = ToLowerAscii(name);
    for (const auto& v : key->second.values) {
        if (ToLowerAscii(v.name) == lowered)
            return &v;
    }
    return nullptr;
}

// Escapes quotes, backslashes and line feeds. The line feed matters most: Parse works line by
// line, so a raw one would cut the value in two.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted text at `pos`; answers false when it is not closed.
bool Unquote(std::string_view line, std::size_t& pos, std::string& out)
{
    // On success `pos` is left just past the closing quote, where the caller checks what follows.
    // On failure `pos` and `out` may already have changed.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // Taking the next character here keeps an escaped quote from ending the text. A backslash
        // followed by the letter n is stored as \\n and comes back as those two characters, not as
        // a line feed.
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            if (c == 'n')
                c = '\n';
        }
        out += c;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The start of the text picks the type: a quote, "dword:" or "hex:". After a false result the
// value may be half filled and must be dropped, as Parse does.
bool ParseData(std::string_view text, RegistryStore::Value& value)
{
    if (text.starts_with("\"")) {
        std::size_t pos = 0;
        std::string s;
        // Text after the closing quote makes the whole value invalid.
        if (!Unquote(text, pos, s) || pos != text.size())
            return false;
        value.type = RegistryType::String;
        value.data.assign(s.begin(), s.end());
        return true;
    }
    if (text.starts_with("dword:")) {
        text.remove_prefix(6);
        // Exactly eight digits fill the 32 bits, so the shifts below lose nothing.
        if (text.size() != 8)
            return false;
        std::uint32_t v = 0;
        for (char c : text) {
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            v = v << 4 | static_cast<std::uint32_t>(d);
        }
        value.type = RegistryType::Dword;
        value.data.clear();
        // Numbers are held as four bytes, lowest first: dword:0000002a becomes 2A 00 00 00.
        AppendLE32(value.data, v);
        return true;
    }
    if (text.starts_with("hex:")) {
        text.remove_prefix(4);
        value.type = RegistryType::Binary;
        value.data.clear();
        // Each round takes two digits and then a comma if more text follows: hex:0a,ff gives the
        // bytes 0A and FF. A bare "hex:" gives an empty value.
        while (!text.empty()) {
            if (text.size() < 2 || HexDigit(text[0]) < 0 || HexDigit(text[1]) < 0)
                return false;
            value.data.push_back(static_cast<std::uint8_t>(HexDigit(text[0]) << 4 | HexDigit(text[1])));
            text.remove_prefix(2);
            if (!text.empty()) {
                if (text[0] != ',')
                    return false;
                text.remove_prefix(1);
            }
        }
        return true;
    }
    return false;
}

std::string FormatData(const RegistryStore::Value& value)
{
    char buf[8];
    switch (value.type) {
    case RegistryType::String:
        return Quote(std::string(value.data.begin(), value.data.end()));
    case RegistryType::Dword: {
        std::uint32_t v = 0;
        // Reverses the byte order used by ParseData. With fewer than four bytes the missing upper
        // ones count as zero.
        for (std::size_t i = 0; i < 4 && i < value.data.size(); ++i)
            v |= static_cast<std::uint32_t>(value.data[i]) << (8 * i);
        char dword[16];
        std::snprintf(dword, sizeof dword, "%08x", v);
        return std::string("dword:") + dword;
    }
    // A type without a form of its own is written as hex and therefore reads back as Binary.
    case RegistryType::Binary:
    default: {
        std::string out = "hex:";
        for (std::size_t i = 0; i < value.data.size(); ++i) {
            // A comma precedes each byte but the first; the longest piece, ",ff" with its
            // terminator, needs four characters.
            std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", value.data[i]);
            out += buf;
        }
        return out;
    }
    }
}

bool ValidRoot(std::string_view path)
{
    // Without a backslash find gives npos and substr takes the whole path, so a root alone is a
    // valid key.
    const std::string lowered = ToLowerAscii(path.substr(0, path.find('\\')));
    return lowered == "hkey_local_machine" || lowered == "hkey_current_user";
}

// A lock beside the store, held while a change reads and rewrites it. Without it a change could
// write back a copy that lacks another process's value, so a change that cannot take it fails.
class FileLock {
public:
    explicit FileLock(const std::string& storePath)
    {
        // The lock needs a file of its own: Store renames a new file over the store, and a lock on
        // the old one would no longer keep out a process that opens the new one.
        fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        int locked = 0;
        // LOCK_EX blocks until the holder lets go; a signal may interrupt the wait, which is then
        // taken up again.
        do
            locked = ::flock(fd_, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            // Saved first because close may change errno.
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        // Closing the descriptor releases the lock.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // kSuccess once held, else why the lock could not be taken.
    std::uint32_t Result() const { return fd_ >= 0 ? winerror::kSuccess : winerror::FromErrno(error_); }

private:
    // -1 means that the lock is not held; error_ then tells why.
    int fd_ = -1;
    int error_ = 0;
};

void MakeParents(const std::string& path)
{
    // Starting at 1 skips the slash of an absolute path: "/a/b/c.txt" makes "/a" and "/a/b". The
    // results are ignored because a folder that exists also reports an error; one that is really
    // missing shows when a file in it is opened.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
}

} // namespace

// The first setting that is not empty wins: a full file path, then the configuration folder, then
// the home folder, with the current folder as the last resort.
std::string RegistryStore::DefaultPath(const Environment& env)
{
    if (std::string explicitPath = env.Get("PLATFORM_REGISTRY"); !explicitPath.empty())
        return explicitPath;
    if (std::string config = env.Get("XDG_CONFIG_HOME"); !config.empty())
        return config + "/zorby/registry.txt";
    std::string home = env.Get("HOME");
    return (home.empty() ? std::string(".") : home) + "/.config/zorby/registry.txt";
}

// Skips lines it cannot use instead of failing. Store writes only what was parsed, so comments and
// skipped lines are gone after the next successful change.
RegistryStore::Contents RegistryStore::Parse(std::string_view text)
{
    Contents contents;
    Key* current = nullptr;
    std::istringstream in { std::string(text) };
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with CRLF line ends, since getline removes only the line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Cleared before the checks, so that values below an unusable heading are dropped
            // instead of landing in the key before it.
            current = nullptr;
            if (line.back() != ']')
                continue;
            const std::string path = line.substr(1, line.size() - 2);
            if (!ValidRoot(path))
                continue;
            // A heading that comes again, even in other letter case, adds to the same key, and the
            // first spelling stays.
            Key& key = contents[ToLowerAscii(path)];
            if (key.path.empty())
                key.path = path;
            current = &key;
            continue;
        }
        if (!current)
            continue;
        std::size_t pos = 0;
        Value value;
        // The name must be followed directly by '='; a blank in between makes the line unusable.
        if (!Unquote(line, pos, value.name) || pos >= line.size() || line[pos] != '=')
            continue;
        if (!ParseData(std::string_view(line).substr(pos + 1), value))
            continue;
        const std::string lowered = ToLowerAscii(value.name);
        bool replaced = false;
        // For a name given twice the later line wins but takes the place of the earlier one.
        for (auto& v : current->values) {
            if (ToLowerAscii(v.name) == lowered) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->values.push_back(std::move(value));
    }
    return contents;
}

// Must stay the counterpart of Parse: what is written here is what the next Load gets back.
std::string RegistryStore::Format(const Contents& contents)
{
    std::string out(kHeader);
    for (const auto& [lowered, key] : contents) {
        out += "\n[" + key.path + "]\n";
        for (const auto& v : key.values)
            out += Quote(v.name) + "=" + FormatData(v) + "\n";
    }
    return out;
}

RegistryStore::Contents RegistryStore::Load() const
{
    // A store that cannot be opened, as before the first write, reads as empty.
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::uint32_t RegistryStore::Store(const Contents& contents) const
{
    MakeParents(path_);
    // The temporary file lies beside the store so that rename stays within one file system and
    // replaces the store in one step: a reader finds the old text or the new one, not a part. Its
    // name is fixed, so Store relies on the lock held by Modify to keep two writers apart.
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Format(contents);
        // Flushing brings out write errors before the rename, so a failed write leaves the old
        // store in place. The end of the block closes the file.
        out.flush();
        if (!out)
            return winerror::kWriteFault;
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0)
        return winerror::FromErrno(errno);
    return winerror::kSuccess;
}

// Runs one change as a locked read, edit and write. `change` edits the contents in place and
// returns kSuccess to have them stored; another result is passed to the caller and the file stays
// as it was.
template <typename Change> std::uint32_t RegistryStore::Modify(Change change)
{
    // The lock file lives in the store's folder, which must exist before the lock can be opened.
    MakeParents(path_);
    FileLock lock(path_);
    if (const std::uint32_t result = lock.Result(); result != winerror::kSuccess)
        return result;
    // Loaded only once the lock is held, so that it includes what the previous holder wrote.
    Contents contents = Load();
    if (const std::uint32_t result = change(contents); result != winerror::kSuccess)
        return result;
    return Store(contents);
}

// Finds only keys that have an entry of their own: creating "A\\B" does not make "A" exist.
bool RegistryStore::KeyExists(RegistryRoot root, std::string_view key) const
{
    return Load().contains(ToLowerAscii(FullPath(root, key)));
}

std::uint32_t RegistryStore::ReadRaw(RegistryRoot root, std::string_view key, std::string_view name, RegistryType& type,
    std::vector<std::uint8_t>& data) const
{
    // Kept in a local because `value` below points into it.
    const Contents contents = Load();
    const Value* value = FindValue(contents, FullPath(root, key), name);
    if (!value)
        return winerror::kFileNotFound;
    // The outputs are set only on success, and the typed readers below likewise leave the caller's
    // value alone on failure.
    type = value->type;
    data = value->data;
    return winerror::kSuccess;
}

std::uint32_t RegistryStore::ReadString(
    RegistryRoot root, std::string_view key, std::string_view name, std::string& value) const
{
    RegistryType type {};
    std::vector<std::uint8_t> data;
    if (const std::uint32_t result = ReadRaw(root, key, name, type, data); result != winerror::kSuccess)
        return result;
    // Types are not converted: reading a number as a string gives kInvalidData.
    if (type != RegistryType::String)
        return winerror::kInvalidData;
    value.assign(data.begin(), data.end());
    return winerror::kSuccess;
}

std::uint32_t RegistryStore::ReadDword(
    RegistryRoot root, std::string_view key, std::string_view name, std::uint32_t& value) const
{
    RegistryType type {};
    std::vector<std::uint8_t> data;
    if (const std::uint32_t result = ReadRaw(root, key, name, type, data); result != winerror::kSuccess)
        return result;
    // The size is checked because LoadLE32 needs four bytes.
    if (type != RegistryType::Dword || data.size() != 4)
        return winerror::kInvalidData;
    value = LoadLE32(data.data());
    return winerror::kSuccess;
}

std::uint32_t RegistryStore::ReadBinary(
    RegistryRoot root, std::string_view key, std::string_view name, std::vector<std::uint8_t>& value) const
{
    RegistryType type {};
    std::vector<std::uint8_t> data;
    if (const std::uint32_t result = ReadRaw(root, key, name, type, data); result != winerror::kSuccess)
        return result;
    if (type != RegistryType::Binary)
        return winerror::kInvalidData;
    value = std::move(data);
    return winerror::kSuccess;
}

namespace {
// Adds the value or replaces the one of the same name, creating the key if needed.
std::uint32_t PutValue(RegistryStore::Contents& contents, const std::string& fullPath, RegistryStore::Value value)
{
    RegistryStore::Key& key = contents[ToLowerAscii(fullPath)];
    if (key.path.empty())
        key.path = fullPath;
    const std::string lowered = ToLowerAscii(value.name);
    for (auto& v : key.values) {
        if (ToLowerAscii(v.name) == lowered) {
            // Keeps the stored spelling: writing "volume" over "Volume" changes data and type, and
            // the name stays "Volume".
            value.name = v.name;
            v = std::move(value);
            return winerror::kSuccess;
        }
    }
    key.values.push_back(std::move(value));
    return winerror::kSuccess;
}
} // namespace

std::uint32_t RegistryStore::WriteString(
    RegistryRoot root, std::string_view key, std::string_view name, std::string_view value)
{
    // Capturing by reference works because Modify runs the callback before it returns.
    return Modify([&](Contents& contents) {
        return PutValue(
            contents, FullPath(root, key), { std::string(name), RegistryType::String, { value.begin(), value.end() } });
    });
}

std::uint32_t RegistryStore::WriteDword(
    RegistryRoot root, std::string_view key, std::string_view name, std::uint32_t value)
{
    return Modify([&](Contents& contents) {
        Value dword { std::string(name), RegistryType::Dword, {} };
        // The same byte order that ReadDword and FormatData expect.
        AppendLE32(dword.data, value);
        return PutValue(contents, FullPath(root, key), dword);
    });
}

std::uint32_t RegistryStore::WriteBinary(
    RegistryRoot root, std::string_view key, std::string_view name, const std::vector<std::uint8_t>& value)
{
    return Modify([&](Contents& contents) {
        return PutValue(contents, FullPath(root, key), { std::string(name), RegistryType::Binary, value });
    });
}

std::uint32_t RegistryStore::CreateKey(RegistryRoot root, std::string_view key)
{
    return Modify([&](Contents& contents) {
        const std::string path = FullPath(root, key);
        Key& entry = contents[ToLowerAscii(path)];
        // A key that already exists keeps its spelling and values, and the call still succeeds.
        if (entry.path.empty())
            entry.path = path;
        return winerror::kSuccess;
    });
}

std::uint32_t RegistryStore::DeleteValue(RegistryRoot root, std::string_view key, std::string_view name)
{
    return Modify([&](Contents& contents) {
        auto entry = contents.find(ToLowerAscii(FullPath(root, key)));
        // This result makes Modify return without rewriting the file.
        if (entry == contents.end())
            return winerror::kFileNotFound;
        auto& values = entry->second.values;
        const std::string lowered = ToLowerAscii(name);
        const auto before = values.size();
        std::erase_if(values, [&](const Value& v) { return ToLowerAscii(v.name) == lowered; });
        // An unchanged count means that no value had the name.
        return values.size() == before ? winerror::kFileNotFound : winerror::kSuccess;
    });
}

std::uint32_t RegistryStore::DeleteKey(RegistryRoot root, std::string_view key)
{
    return Modify([&](Contents& contents) {
        const std::string lowered = ToLowerAscii(FullPath(root, key));
        const std::size_t before = contents.size();
        // Removes the key and everything below it. The added backslash ends the match at a whole
        // part: deleting "Title" takes "Title\\Scores" along but leaves "Title2".
        std::erase_if(contents,
            [&](const auto& entry) { return entry.first == lowered || entry.first.starts_with(lowered + "\\"); });
        return contents.size() == before ? winerror::kFileNotFound : winerror::kSuccess;
    });
}

std::vector<std::string> RegistryStore::ValueNames(RegistryRoot root, std::string_view key) const
{
    std::vector<std::string> names;
    const Contents contents = Load();
    // A missing key gives an empty list, just like a key without values; KeyExists tells them
    // apart.
    if (auto entry = contents.find(ToLowerAscii(FullPath(root, key))); entry != contents.end()) {
        for (const auto& v : entry->second.values)
            names.push_back(v.name);
    }
    return names;
}

} // namespace platform
