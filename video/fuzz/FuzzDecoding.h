#pragma once

#include "video/decoder/CoefficientTables.h"
#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/VideoDecoder.h"

#include <string>
#include <unistd.h>

namespace fuzzing {

// The IPC namespace of this fuzzing process, in which the coefficient tables stay attached for the
// whole run: each decoder shares them instead of filling them again for every input.
inline const std::string& FuzzIpcNamespace()
{
    struct Kept {
        std::string ipcNamespace = "decoderfuzz-" + std::to_string(getpid());
        video::CoefficientTables tables;
        Kept() { tables.Attach(ipcNamespace); }
    };
    static const Kept kept;
    return kept.ipcNamespace;
}

// Decodes everything the input gives, as the display side would, giving B pictures back.
inline void DecodeAll(video::StreamInput& input, bool mmx)
{
    video::FixedPicturePool pool(5);
    video::VideoDecoder decoder(input, pool, FuzzIpcNamespace());
    decoder.SetMmx(mmx);
    decoder.ResetCounters();
    for (int call = 0; call < 10'000; ++call) {
        const std::uint32_t status = decoder.DecodePicture(nullptr);
        if (video::DecodedPicture* ready = decoder.TakeReady(); ready && ready->codingType == 3)
            pool.Return(ready);
        if (status == video::kStatusEndOfStream || status == video::kStatusTryLater)
            break;
    }
}

} // namespace fuzzing
