#pragma once

#include "video/decoder/DecoderPorts.h"

#include <deque>
#include <memory>
#include <vector>

namespace video {

// A fixed set of picture buffers in a free ring: the decoder's picture supply when it runs
// without the player (tools, tests, fuzzing).
class FixedPicturePool final : public PictureSupply {
public:
    explicit FixedPicturePool(int count);

    DecodedPicture* Allocate() override;
    void Return(DecodedPicture* picture) override;
    void ReturnFront(DecodedPicture* picture) override;
    void SetPictureSize(int, int) override { }

    int FreeCount() const { return static_cast<int>(free_.size()); }

private:
    // A buffer that is already free is not added twice.
    bool IsFree(const DecodedPicture* picture) const;

    std::vector<std::unique_ptr<DecodedPicture>> pictures_;
    std::deque<DecodedPicture*> free_;
};

} // namespace video
