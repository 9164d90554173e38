/*
 * Writes a wave file whose header is kept in step with its samples. Open writes a header for 0
 * bytes, and each Append adds samples at the end and then rewrites the two size fields. A failed
 * write or seek is remembered in ok_ until the next Open, so Close can report it even if the
 * caller ignored Append's result.
 */
#include "platform/sound/WavWriter.h"

#include "platform/bytes/LittleEndian.h"

namespace platform {

namespace {

// RIFF size of a file whose data chunk holds 0 bytes: "WAVE", the format chunk and the data
// chunk's header.
constexpr std::uint32_t kRiffOverhead = 36;
// The largest data size whose RIFF size still fits in 32 bits.
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - kRiffOverhead;

void PutTag(std::uint8_t* p, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(tag[i]);
}

} // namespace

std::array<std::uint8_t, WavWriter::kHeaderBytes> WavWriter::Header(const PcmFormat& format, std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kHeaderBytes> h {};
    PutTag(&h[0], "RIFF");
    // 100 bytes of samples give a RIFF size of 136, which leaves out the 8 bytes of tag and size
    // before "WAVE".
    StoreLE32(&h[4], kRiffOverhead + dataBytes);
    PutTag(&h[8], "WAVE");
    PutTag(&h[12], "fmt ");
    StoreLE32(&h[16], 16);
    StoreLE16(&h[20], format.formatTag);
    StoreLE16(&h[22], format.channels);
    StoreLE32(&h[24], format.sampleRate);
    StoreLE32(&h[28], format.avgBytesPerSec);
    StoreLE16(&h[32], format.blockAlign);
    StoreLE16(&h[34], format.bitsPerSample);
    PutTag(&h[36], "data");
    StoreLE32(&h[40], dataBytes);
    return h;
}

WavWriter::~WavWriter()
{
    Close();
}

bool WavWriter::Open(const std::string& path, const PcmFormat& format)
{
    // Finishes a file that is still open; its result is dropped, so a caller who needs it must
    // call Close first.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        return false;
    format_ = format;
    dataBytes_ = 0;
    ok_ = true;
    const auto header = Header(format_, 0);
    ok_ = std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    return ok_;
}

bool WavWriter::Append(std::span<const std::uint8_t> samples)
{
    // dataBytes_ never passes the maximum, so the subtraction cannot wrap.
    if (file_ == nullptr || samples.size() > kMaxDataBytes - dataBytes_)
        return false;
    if (std::fwrite(samples.data(), 1, samples.size(), file_) != samples.size()) {
        ok_ = false;
        return false;
    }
    dataBytes_ += static_cast<std::uint32_t>(samples.size());
    const auto header = Header(format_, dataBytes_);
    // Only the sizes at offsets 4 and 40 change. The last seek returns to the end; without it the
    // next Append would overwrite samples from offset 44.
    ok_ = ok_ && std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(&header[4], 1, 4, file_) == 4
        && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(&header[40], 1, 4, file_) == 4
        && std::fseek(file_, 0, SEEK_END) == 0;
    return ok_;
}

bool WavWriter::Close()
{
    if (file_ == nullptr)
        return ok_;
    // fclose stands first so that the file is closed even when ok_ is already false.
    ok_ = std::fclose(file_) == 0 && ok_;
    file_ = nullptr;
    return ok_;
}

} // namespace platform
