#pragma once

#include "platform/progress/ProgressDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A test double: shows nothing, keeps the heading and every text it was given, and presses
// Cancel once an update reaches the chosen frame.
class CancellingProgressDialog final : public ProgressDialog {
public:
    explicit CancellingProgressDialog(std::int64_t cancelAtFrame)
        : cancelAtFrame_(cancelAtFrame)
    {
    }
    void Open(const std::string& heading) override;
    bool Update(std::int64_t frame, const std::string& text) override;
    void Close() override { }

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::int64_t cancelAtFrame_;
    bool cancelled_ = false;
    std::vector<std::string> texts_;
};

} // namespace platform
