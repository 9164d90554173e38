// The install step: writes the registry keys that point the program at an installation tree, as
// the installer did. The registry file is the one the program reads (PLATFORM_REGISTRY, else the
// user's default).
//
//   zorby-install <installation folder> [--type 1-4] [--cdrom <folder>] [--title <title>]
//                 [--publisher <name>]
#include "platform/Environment.h"
#include "platform/registry/RegistryStore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kStudio = "Tessaron Studios";
constexpr const char* kDefaultTitle = "Zorby and the Kluft Demo";
constexpr const char* kDefaultPublisher = "Cordavine Interactive";

// An absolute folder ending with a separator, as the registry values are expected to be.
std::string Folder(const std::string& path)
{
    std::string folder = std::filesystem::absolute(path).lexically_normal().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

int Usage()
{
    std::fprintf(stderr,
        "usage: zorby-install <installation folder> [--type 1-4] [--cdrom <folder>] [--title <title>] "
        "[--publisher <name>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string install = Folder(argv[1]);
    std::string cdrom = install;
    std::string title = kDefaultTitle;
    std::string publisher = kDefaultPublisher;
    unsigned long type = 4;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--type") {
            type = std::strtoul(value.c_str(), nullptr, 10);
            if (type < 1 || type > 4)
                return Usage();
        } else if (option == "--cdrom") {
            cdrom = Folder(value);
        } else if (option == "--title") {
            title = value;
        } else if (option == "--publisher") {
            publisher = value;
        } else {
            return Usage();
        }
    }
    const platform::Environment env = platform::Environment::FromProcess();
    platform::RegistryStore store(platform::RegistryStore::DefaultPath(env));
    const auto root = platform::RegistryRoot::LocalMachine;
    const std::string studioKey = std::string("SOFTWARE\\") + kStudio + "\\" + title;
    const std::string productKey = "SOFTWARE\\" + publisher + "\\" + title + "\\1.0";
    const bool written = store.WriteString(root, studioKey, "Publisher", publisher) == 0
        && store.WriteString(root, productKey, "CDROM", cdrom) == 0
        && store.WriteString(root, productKey, "PATH", install) == 0
        && store.WriteDword(root, productKey, "SETUP", static_cast<std::uint32_t>(type)) == 0;
    if (!written) {
        std::fprintf(stderr, "zorby-install: cannot write the registry file %s\n", store.Path().c_str());
        return 1;
    }
    std::printf("zorby-install: %s (type %lu) in %s\n", install.c_str(), type, store.Path().c_str());
    return 0;
}
