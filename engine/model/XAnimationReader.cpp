#include "engine/model/XAnimationReader.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/XWordReader.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Brace levels of one frame hierarchy; a deeper file is not read further.
constexpr std::size_t kMaxDepth = 64;
// Key times run from 0 to this; keys outside it give the node no keys of that kind.
constexpr long kLatestKeyTime = 32000;

class AnimationReader {
public:
    explicit AnimationReader(XWordReader& words)
        : words_(words)
    {
    }

    void Run(AnimKeys& animation);

private:
    // False when the file is not to be read further.
    bool ReadHierarchy();
    void ReadAnimationSet();
    void ReadAnimation();
    KeyframeTransform* FindNode(const std::string& name) const;

    XWordReader& words_;
    std::vector<std::unique_ptr<KeyframeTransform>> nodes_;
};

bool AnimationReader::ReadHierarchy()
{
    // Each level holds the node it opened, or null for a level that opened no frame (a template
    // written inside a frame), so that no node is pushed twice or made its own child.
    std::vector<KeyframeTransform*> levels;
    KeyframeTransform* pending = nullptr;
    auto current = [&levels]() -> KeyframeTransform* {
        for (auto it = levels.rbegin(); it != levels.rend(); ++it)
            if (*it)
                return *it;
        return nullptr;
    };
    auto startFrame = [&]() {
        if (nodes_.size() >= AnimKeys::kMaxNodes)
            return false;
        nodes_.push_back(std::make_unique<KeyframeTransform>());
        pending = nodes_.back().get();
        pending->SetName(words_.NextToken() ? words_.Word().c_str() : "");
        return true;
    };
    if (!startFrame())
        return false;
    while (words_.NextToken()) {
        const std::string& word = words_.Word();
        if (word == "Frame") {
            if (!startFrame())
                return false;
        } else if (word == "{") {
            if (levels.size() >= kMaxDepth)
                return false;
            KeyframeTransform* parent = current();
            levels.push_back(pending);
            if (pending && parent)
                parent->AddChild(pending);
            pending = nullptr;
        } else if (word == "}") {
            if (!levels.empty())
                levels.pop_back();
            if (levels.empty())
                return true;
        } else if (word == "FrameTransformMatrix") {
            KeyframeTransform* node = current();
            Matrix matrix;
            for (auto& row : matrix.m)
                for (float& value : row)
                    value = words_.NextFloat();
            if (node)
                node->matrix = matrix;
            words_.SkipTo('}');
        } else if (word.size() > 1 && word.front() == '{') {
            std::string name = word.substr(1);
            if (!name.empty() && name.back() == '}')
                name.pop_back();
            if (KeyframeTransform* node = current(); node && !name.empty())
                node->SetMeshReference(name);
        }
    }
    return true;
}

KeyframeTransform* AnimationReader::FindNode(const std::string& name) const
{
    for (const auto& node : nodes_)
        if (node->GetName() == name)
            return node.get();
    return nullptr;
}

// Reads one AnimationKey: its keys with `values` numbers each, into a table of one entry per
// integer time from the earliest to the latest (all copies of the first key unless there is one
// key for every time). No keys, or a time outside 0 to 32000, give an empty table.
template <class Key, class Store>
std::vector<Key> ReadKeys(XWordReader& words, int values, Store store, long& earliest, long& latest)
{
    words.NextWord(); // AnimationKey
    words.NextWord(); // its type
    const long count = words.NextInteger();
    std::vector<Key> keys;
    earliest = kLatestKeyTime;
    latest = 0;
    bool inRange = count > 0;
    for (long k = 0; k < count && !words.AtEnd(); ++k) {
        const long time = words.NextInteger();
        words.NextWord(); // the value count
        float v[4] = {};
        for (int i = 0; i < values; ++i)
            v[i] = words.NextFloat();
        if (time < 0 || time > kLatestKeyTime)
            inRange = false;
        earliest = std::min(earliest, time);
        latest = std::max(latest, time);
        if (keys.size() <= static_cast<std::size_t>(kLatestKeyTime))
            keys.push_back(store(static_cast<float>(time), v));
    }
    if (!inRange || keys.empty() || latest < earliest)
        return {};
    const auto span = static_cast<std::size_t>(latest - earliest + 1);
    if (static_cast<std::size_t>(count) == span && keys.size() == span)
        return keys;
    return std::vector<Key>(span, keys.front());
}

void AnimationReader::ReadAnimation()
{
    words_.NextWord(); // the animation's name
    const std::string frame = words_.NextWord() ? words_.Word() : std::string();
    long earliest = 0, latest = 0;
    auto rotations = ReadKeys<KeyframeTransform::RotationKey>(
        words_, 4,
        [](float t, const float* v) {
            return KeyframeTransform::RotationKey { t, v[1], v[2], v[3], v[0] };
        },
        earliest, latest);
    auto scales = ReadKeys<KeyframeTransform::ScaleKey>(
        words_, 3,
        [](float t, const float* v) {
            return KeyframeTransform::ScaleKey { t, v[0], v[1], v[2] };
        },
        earliest, latest);
    auto positions = ReadKeys<KeyframeTransform::PositionKey>(
        words_, 3,
        [](float t, const float* v) {
            return KeyframeTransform::PositionKey { t, v[0], v[1], v[2], 0.0f };
        },
        earliest, latest);
    KeyframeTransform* node = FindNode(frame);
    if (!node)
        return;
    node->rotationKeys = std::move(rotations);
    node->scaleKeys = std::move(scales);
    node->positionKeys = std::move(positions);
    node->SetLength(static_cast<float>(earliest), static_cast<float>(latest));
}

void AnimationReader::ReadAnimationSet()
{
    words_.NextWord(); // the set's name
    const std::size_t start = words_.Position();
    words_.SkipBlock();
    const std::size_t end = words_.Position();
    words_.Seek(start);
    while (words_.Position() < end && words_.NextWord())
        if (words_.Word() == "Animation")
            ReadAnimation();
    words_.Seek(end);
}

void AnimationReader::Run(AnimKeys& animation)
{
    while (words_.NextWord()) {
        const std::string word = words_.Word();
        if (word == "Frame") {
            if (!ReadHierarchy())
                break;
        } else if (word == "AnimationSet") {
            ReadAnimationSet();
        } else {
            words_.SkipBlock();
        }
    }
    animation.SetNodes(std::move(nodes_));
}

} // namespace

void ReadXAnimation(AnimKeys& animation, const std::string& path)
{
    XWordReader words;
    if (!words.Open(path)) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(XWordReader::kCannotOpen, { path }));
        return;
    }
    ReadXAnimation(animation, words);
}

void ReadXAnimation(AnimKeys& animation, XWordReader& words)
{
    if (!words.NextWord() || words.Word() != XWordReader::kMagic)
        return;
    if (!words.NextWord() || words.Word() != XWordReader::kTextFormat)
        return;
    words.NextWord();
    AnimationReader(words).Run(animation);
}

} // namespace engine
