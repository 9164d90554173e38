#pragma once

#include "platform/progress/ProgressDialog.h"

#include <iosfwd>

namespace platform::headless {

// Writes the heading and every progress text to a stream (standard error by default); nobody can
// press Cancel.
class HeadlessProgressDialog final : public ProgressDialog {
public:
    explicit HeadlessProgressDialog(std::ostream& out);
    HeadlessProgressDialog();
    void Run(const std::string& heading, ProgressState& state) override;

private:
    std::ostream& out_;
};

} // namespace platform::headless
