#include "engine/anim3d/CharacterText.h"

#include "engine/core/File.h"
#include "engine/core/TextFormat.h"

namespace engine {

float ReadFrameValue(File& file)
{
    float value = 0.0f;
    if (!file.ReadFloat(value))
        return 0.0f;
    // Negative values (and NaN, which fails this test) would make frames before the timeline.
    return value > 0.0f ? value : 0.0f;
}

void ReportUnknownWord(File& file, std::string_view word)
{
    file.SyntaxError(FormatText(kSyntaxErrorFormat, { word }));
}

bool IsCloseBrace(std::string_view token)
{
    return !token.empty() && token.front() == '}';
}

} // namespace engine
