#pragma once

#include <string>

namespace engine {

class AnimKeys;
class XWordReader;

// Reads the frame hierarchy and the animation set of a text X file into the animation: one
// keyframe node per Frame, linked as the frames nest, with its base matrix and the name of the
// mesh it moves, and the rotation, scale and position keys of the Animation that names it. A file
// that cannot be opened shows its fatal box; a wrong header builds nothing.
void ReadXAnimation(AnimKeys& animation, const std::string& path);
void ReadXAnimation(AnimKeys& animation, XWordReader& words);

} // namespace engine
