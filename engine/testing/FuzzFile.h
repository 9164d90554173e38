#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::fuzz {

// A file in the temporary folder that holds one fuzz input; engine files are read by name.
class FuzzFile {
public:
    FuzzFile(const char* name, const std::uint8_t* data, std::size_t size);
    ~FuzzFile();
    // The folder, ending with a separator.
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
};

// Attaches a headless platform whose message boxes answer by default and whose process exit
// aborts, so that a fatal path shows up as a crash.
void AttachFuzzPlatform();

} // namespace engine::fuzz
