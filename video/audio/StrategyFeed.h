#pragma once

#include "video/audio/StrategyFilter.h"

#include <mutex>

namespace video {

// Hands queue levels from the audio thread to the strategy manager. Set waits for a level being
// handed over, so once it returns the previous manager is never called again and may be closed.
class StrategyFeed {
public:
    void Set(StrategyFilter* manager)
    {
        std::lock_guard lock(mutex_);
        manager_ = manager;
    }
    bool IsSet()
    {
        std::lock_guard lock(mutex_);
        return manager_ != nullptr;
    }
    void Feed(int queueLevel)
    {
        std::lock_guard lock(mutex_);
        if (manager_)
            manager_->Filter(queueLevel);
    }

private:
    std::mutex mutex_;
    StrategyFilter* manager_ = nullptr;
};

} // namespace video
