#pragma once

#include "platform/progress/ProgressDialog.h"

#include <iosfwd>

namespace platform::headless {

// Writes the heading and every new progress text to a stream (standard error by default);
// nobody can press Cancel.
class HeadlessProgressDialog final : public ProgressDialog {
public:
    explicit HeadlessProgressDialog(std::ostream& out);
    HeadlessProgressDialog();
    void Open(const std::string& heading) override;
    bool Update(std::int64_t frame, const std::string& text) override;
    void Close() override { }

private:
    std::ostream& out_;
    std::string shown_;
};

} // namespace platform::headless
