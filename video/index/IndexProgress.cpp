/*
 * Ties a dialog's open and close to an object's lifetime.
 */
#include "video/index/IndexProgress.h"

#include "video/index/IndexProgressText.h"

namespace video {

IndexProgress::IndexProgress(platform::ProgressDialog& dialog, std::string moviePath, std::int32_t target)
    : dialog_(dialog)
    , moviePath_(std::move(moviePath))
    , target_(target)
{
    dialog_.Open(kIndexProgressHeading);
}

IndexProgress::~IndexProgress()
{
    dialog_.Close();
}

void IndexProgress::Update(std::int32_t current)
{
    // Each update overwrites the last answer, so a caller should ask Cancelled() after every one.
    cancelled_ = dialog_.Update(current, IndexProgressText(moviePath_, current, target_));
}

} // namespace video
