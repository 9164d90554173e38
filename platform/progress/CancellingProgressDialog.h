#pragma once

#include "platform/progress/ProgressDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A test double: shows nothing, keeps every text it was given, and presses Cancel once a posted
// frame reaches the chosen one.
class CancellingProgressDialog final : public ProgressDialog {
public:
    explicit CancellingProgressDialog(std::int64_t cancelAtFrame)
        : cancelAtFrame_(cancelAtFrame)
    {
    }
    void Run(const std::string& heading, ProgressState& state) override;
    bool WantsLockStep() const override { return true; }

    // Read after Run has returned.
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::int64_t cancelAtFrame_;
    std::vector<std::string> texts_;
};

} // namespace platform
