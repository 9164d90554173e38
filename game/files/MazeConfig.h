#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class BinaryFile;
}

namespace game {

// The summary of one maze that menus and the lobby choose from without loading it; a 316-byte
// record in a maze list.
class MazeConfig {
public:
    static constexpr std::size_t kNameField = 32;
    static constexpr std::size_t kFileField = 260;
    static constexpr std::size_t kRecordSize = 316;

    virtual ~MazeConfig() = default;
    virtual void Load(engine::BinaryFile& file);
    virtual void Save(engine::BinaryFile& file) const;

    void Clear();
    // Stores the file name and fills the summary from the head of that binary maze file. False when
    // it cannot be read or its head fails the maze checks; the file's error is left for the caller.
    bool ReadHeader(const char* folder, const char* fileName);
    // The same from an open maze file positioned at its body.
    bool ReadHeader(engine::BinaryFile& file);

    std::string_view GetName() const { return name.data(); }
    std::string_view GetFileName() const { return fileName.data(); }
    void SetName(std::string_view text);
    void SetFileName(std::string_view text);

    std::array<char, kNameField> name {};
    std::array<char, kFileField> fileName {};
    std::uint32_t goalFlags = 0;
    std::uint32_t timeLimit = 0;
    std::uint32_t share = 0;
    std::uint32_t width = 0;
    std::array<std::uint8_t, 4> shotFlags {}; // camera shots 0-2 allowed, then a spare byte
    std::uint32_t startCellCount = 0;
};

} // namespace game
