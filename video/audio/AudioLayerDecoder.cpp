#include "video/audio/AudioLayerDecoder.h"

#include "video/audio/AudioTables.h"

#include <algorithm>

namespace video {

namespace t = audiotables;

namespace {

// Requantises one layer II code: C × (code read as a fraction with its first bit inverted + D).
float Requantise(const t::QuantClass& q, std::uint32_t code, int bits)
{
    // With 3 levels and 2 bits, half is 2: codes 0, 1 and 2 become -1, -0.5 and 0, then D = 0.5
    // and C = 4/3 give about -0.667, 0 and 0.667.
    const float half = static_cast<float>(1u << (bits - 1));
    return q.c * ((static_cast<float>(code) - half) / half + q.d);
}

// Bits of one sample of a grouped class once its codeword has been split.
int GroupedSampleBits(std::uint32_t levels)
{
    // This is the width of one split value, not of the codeword: the smallest that holds 3, 5 or 9
    // levels.
    return levels == 3 ? 2 : levels == 5 ? 3 : 4;
}

} // namespace

void AudioLayerDecoder::Run(const Filters& filters, SampleOutput& output)
{
    for (SynthesisFilter* filter : filters)
        if (filter)
            filter->Run(output);
}

void AudioLayerDecoder::DecodeLayer1(
    BitReader& reader, const AudioFrameHeader& header, const Filters& filters, SampleOutput& output)
{
    const int channels = header.Stereo() ? 2 : 1;
    // Outside joint stereo the header's bound is 0, which would make every subband shared, so the
    // full count stands in for it.
    const int bound = header.mode == AudioFrameHeader::kJointStereo ? header.bound : kSubbands;
    for (int sb = 0; sb < kSubbands; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (sb < bound || ch == 0)
                allocation_[ch][sb] = static_cast<int>(reader.Read(4));
            else
                allocation_[ch][sb] = allocation_[0][sb];
        }
    }
    // Both channels have their own index even above the bound. Six bits reach at most 63, the last
    // entry of the table.
    for (int sb = 0; sb < kSubbands; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (allocation_[ch][sb])
                scale_[ch][sb][0] = t::kScaleFactors[reader.Read(6)];
    for (int block = 0; block < 12; ++block) {
        for (int sb = 0; sb < kSubbands; ++sb) {
            // Carries channel 0's value over to channel 1 within one subband. Above the bound the
            // allocations are equal, so channel 1 never uses it when channel 0 was skipped.
            float shared = 0.f;
            for (int ch = 0; ch < channels; ++ch) {
                const int a = allocation_[ch][sb];
                if (a == 0)
                    continue;
                if (sb < bound || ch == 0) {
                    // Allocation a means a + 1 bits, so a = 1 reads two.
                    const std::uint32_t code = reader.Read(a + 1);
                    shared = static_cast<float>(code) * t::kLayer1Factor[a] + t::kLayer1Offset[a];
                }
                SynthesisFilter* filter = filters[ch];
                // The limit is tested after the read, so a filter with fewer subbands drops the
                // value without shifting the bits that follow.
                if (filter && sb < filter->SubbandLimit())
                    filter->Inputs()[sb] = shared * scale_[ch][sb][0];
            }
        }
        Run(filters, output);
    }
}

void AudioLayerDecoder::DecodeLayer2(
    BitReader& reader, const AudioFrameHeader& header, const Filters& filters, SampleOutput& output)
{
    const int channels = header.Stereo() ? 2 : 1;
    const int table = header.allocationTable;
    const int limit = header.subbandLimit;
    const int bound = header.mode == AudioFrameHeader::kJointStereo ? header.bound : limit;
    for (int sb = 0; sb < limit; ++sb) {
        const int bits = t::kAllocationBits[table][sb];
        for (int ch = 0; ch < channels; ++ch) {
            if (sb < bound || ch == 0)
                allocation_[ch][sb] = static_cast<int>(reader.Read(bits));
            else
                allocation_[ch][sb] = allocation_[0][sb];
        }
    }
    // All selections come before the first scale factor in the stream, so this pass can't be
    // merged with the next.
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (allocation_[ch][sb])
                selection_[ch][sb] = static_cast<int>(reader.Read(2));
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (!allocation_[ch][sb])
                continue;
            auto& s = scale_[ch][sb];
            // The selection tells how many of the three scale factors are sent and which parts
            // share one: 0 sends three, 1 and 3 send two, 2 sends one for the whole frame.
            switch (selection_[ch][sb]) {
            case 0:
                s[0] = t::kScaleFactors[reader.Read(6)];
                s[1] = t::kScaleFactors[reader.Read(6)];
                s[2] = t::kScaleFactors[reader.Read(6)];
                break;
            case 1:
                s[0] = s[1] = t::kScaleFactors[reader.Read(6)];
                s[2] = t::kScaleFactors[reader.Read(6)];
                break;
            case 2:
                s[0] = s[1] = s[2] = t::kScaleFactors[reader.Read(6)];
                break;
            default:
                s[0] = t::kScaleFactors[reader.Read(6)];
                s[1] = s[2] = t::kScaleFactors[reader.Read(6)];
                break;
            }
        }
    }
    for (int granule = 0; granule < 12; ++granule) {
        // Each scale factor serves four granules: 0-3 use the first, 4-7 the second, 8-11 the
        // third.
        const int part = granule / 4;
        for (int sb = 0; sb < limit; ++sb) {
            std::array<float, 3> raw {};
            for (int ch = 0; ch < channels; ++ch) {
                auto& out = samples_[ch][sb];
                const int a = allocation_[ch][sb];
                // Table and subband pick a row, and the allocation picks the class in it. Table 0,
                // subband 5, allocation 3 leads to row 1 and class 2: 7 levels in 3 bits.
                const int cls = a ? t::kAllocationClass[t::kAllocationRow[table][sb]][a] : -1;
                if (cls < 0) {
                    // The array outlives the granule and the frame, so an uncoded subband must be
                    // zeroed or old samples would sound again.
                    out = {};
                    continue;
                }
                if (sb < bound || ch == 0) {
                    const t::QuantClass& q = t::kQuantClasses[cls];
                    if (q.grouped) {
                        // The codeword holds three base-`levels` digits, the first sample lowest.
                        // With 3 levels, code 14 splits into 2, 1, 1, as 14 = 2 + 1×3 + 1×9.
                        std::uint32_t code = reader.Read(q.codeBits);
                        const int bits = GroupedSampleBits(q.levels);
                        for (float& value : raw) {
                            value = Requantise(q, code % q.levels, bits);
                            code /= q.levels;
                        }
                    } else {
                        for (float& value : raw)
                            value = Requantise(q, reader.Read(q.codeBits), q.codeBits);
                    }
                }
                for (int i = 0; i < 3; ++i)
                    out[i] = raw[i] * scale_[ch][sb][part];
            }
        }
        // The stream gives three samples per subband in a row, but a filter run needs one sample
        // from every subband, so the granule is stored first and turned round here.
        for (int i = 0; i < 3; ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                SynthesisFilter* filter = filters[ch];
                if (!filter || ch >= channels)
                    continue;
                const int used = std::min(limit, filter->SubbandLimit());
                for (int sb = 0; sb < used; ++sb)
                    filter->Inputs()[sb] = samples_[ch][sb][i];
            }
            Run(filters, output);
        }
    }
}

} // namespace video
