#include "video/index/IndexProgress.h"

#include "video/index/IndexProgressText.h"

namespace video {

IndexProgress::IndexProgress(platform::ProgressDialog& dialog, std::string moviePath, std::int32_t target)
    : state_(dialog.WantsLockStep())
    , moviePath_(std::move(moviePath))
    , target_(target)
    , worker_([this, &dialog] { dialog.Run(kIndexProgressHeading, state_); })
{
}

IndexProgress::~IndexProgress()
{
    state_.RequestClose();
    worker_.join();
}

void IndexProgress::Update(std::int32_t current)
{
    state_.Post(current, IndexProgressText(moviePath_, current, target_));
}

} // namespace video
