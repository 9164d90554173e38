#pragma once

#include "video/bitstream/BitReader.h"
#include "video/decoder/CoefficientTables.h"
#include "video/decoder/DecodedPicture.h"
#include "video/decoder/DecoderPorts.h"
#include "video/decoder/DecoderStatus.h"

#include <array>
#include <cstdint>

namespace video {

// Vector range of one prediction direction, from the picture header.
struct VectorRange {
    bool fullPel = false;
    int rSize = 0;
    int f = 1;
    int upper = 15; // 16f - 1
    int lower = -16; // -16f
};

// Everything the video decoder keeps between calls: sequence and picture parameters, references,
// drop state and the slice decoder's predictors.
struct DecoderState {
    // Option bits that the decoder reads.
    static constexpr std::uint32_t kDropB = 0x2;
    static constexpr std::uint32_t kDropP = 0x4;
    static constexpr std::uint32_t kWholePelAverage = 0x10000;
    static constexpr std::uint32_t kPassEndCodes = 0x80000;

    static constexpr int kTypeI = 1;
    static constexpr int kTypeP = 2;
    static constexpr int kTypeB = 3;
    static constexpr int kTypeNotDecoded = 8;

    BitReader reader;
    CoefficientTables tables;
    bool mmx = true;
    std::uint32_t options = 0;
    bool showFrameNumbers = false;

    // Sequence.
    int width = 0;
    int height = 0;
    int mbColumns = 0;
    int mbRows = 0;
    int mbCount = 0;
    int aspect = 0;
    int rate = -1; // pictures a second x 100; -1 for a reserved code
    int framePeriod = 0; // 90 kHz ticks
    int bitRate = 0;
    int vbvSize = 0;
    bool constrained = false;
    std::array<std::int32_t, DecodedPicture::kMaxMacroblocks> lumaOffset {};
    std::array<std::int32_t, DecodedPicture::kMaxMacroblocks> chromaOffset {}; // Cb; Cr is 176 further

    // Last GOP time code.
    int gopHours = 0, gopMinutes = 0, gopSeconds = 0, gopPictures = 0;

    // Picture.
    int codingType = 0;
    VectorRange forward;
    VectorRange backward;

    // Counters.
    std::int32_t displayCounter = -1;
    std::int32_t decodeCounter = 0;
    std::int32_t pictureCount = 0;

    // References and drop state.
    DecodedPicture* decodeTarget = nullptr;
    DecodedPicture* currentB = nullptr;
    DecodedPicture* newest = nullptr;
    DecodedPicture* previous = nullptr;
    DecodedPicture* ready = nullptr;
    bool pSkipMode = false;
    std::uint32_t savedOptions = 0;
    std::uint16_t pSinceI = 0;
    std::uint32_t pendingStatus = kStatusPictureHandled;
    std::uint32_t resultStatus = kStatusPictureHandled;
    std::uint8_t reportedType = 0;
    std::uint8_t typeToReport = 0;
    bool numberFromIndex = false;
    bool ended = false;
    DropStrategy strategy;

    // Slice.
    int address = 0; // of the previous macroblock
    bool firstMacroblock = true;
    int lastIntraAddress = -2;
    int quantScale = 1;
    std::array<int, 3> dcPredictor { 1024, 1024, 1024 };
    // Vector predictors: forward x, forward y, backward x, backward y, in coded units.
    std::array<int, 4> vectorPredictor {};
    // The previous B macroblock's type and vectors (half pixels), repeated by skipped ones.
    std::int32_t previousBType = 0;
    std::array<int, 4> previousBVectors {};

    // Current packet's time stamps, given to the next decoded picture.
    std::uint32_t packetVideoPts = 0;
    std::uint32_t packetAudioPts = 0;

    PictureSupply* pool = nullptr;
    DecoderHost* host = nullptr;
    FrameIndexHooks* index = nullptr;
};

} // namespace video
