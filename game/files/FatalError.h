#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"

namespace game {

// Shows the file's error, if one is set, in the fatal box; true when one was shown.
inline bool ShowFatal(engine::File& file)
{
    const bool failed = file.HasError();
    file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    return failed;
}

} // namespace game
