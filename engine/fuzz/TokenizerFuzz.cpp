// Reads arbitrary bytes as a text resource file with every tokenizer operation, chosen by the
// first byte, and as a message file.
#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/MessageFile.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/FuzzFile.h"

namespace {

// One word is the beginning of another, so matching on a prefix alone would not tell them apart.
const char* const kWords[] = { "FONT", "FONTNUMBERS", "MOVIES", nullptr };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    // The first byte selects the operations and is not part of the file; without it, size - 1
    // below would wrap round.
    if (size == 0)
        return 0;
    const engine::fuzz::FuzzFile input("input.txt", data + 1, size - 1);
    engine::File file;
    if (!file.Open(input.Folder().c_str(), "input.txt", engine::File::kRead, false))
        return 0;
    const engine::KeywordTable table(kWords);
    std::string text;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    float real = 0.0f;
    int index = 0;
    // The cap bounds the loop, because a failed read ends it only once the file position has
    // reached the end.
    for (int step = 0; step < 4096; ++step) {
        bool more = true;
        // The first byte sets the starting operation and each step moves on to the next: a byte of
        // 9 starts at 9 % 7 = 2, ReadTokenUntil, and goes on with 3, the integer reads.
        switch ((data[0] + step) % 7) {
        case 0:
            more = file.ReadToken(text, true);
            break;
        case 1:
            // The top bit of the first byte chooses the flag, so it stays the same for the whole
            // input.
            more = file.ReadLine(text, 64, (data[0] & 0x80) != 0);
            break;
        case 2:
            more = file.ReadTokenUntil(text, ',', true);
            break;
        case 3:
            // This result is dropped; only the second read decides whether the step succeeded.
            file.ReadU16(u16);
            more = file.ReadU32(u32);
            break;
        case 4:
            file.ReadFloat(real);
            more = file.Expect("END");
            break;
        case 5:
            table.Read(file, index);
            more = file.ReadToken(text, false);
            break;
        default:
            char c = 0;
            more = file.ReadChar(c);
            break;
        }
        // A failure before the end is passed over, so the next operation gets a try at the same
        // text. The file is one byte shorter than the input.
        if (!more && file.Tell() >= static_cast<std::int64_t>(size - 1))
            break;
    }
    file.Close();
    // Set before the lookup, which is given only a bare file name.
    engine::DataFolder = input.Folder();
    engine::MessageFile::LookUp("input.txt", 0xE0070001, text);
    return 0;
}
