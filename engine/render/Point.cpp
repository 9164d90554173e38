/*
 * Moves a point to and from binary files as two 32-bit integers, in the same order both ways, and
 * parses one from a line of text.
 */
#include "engine/render/Point.h"

#include "engine/core/BinaryFile.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kPointLineSize = 256;
constexpr const char* kCommaForm = "%d, %d";
constexpr const char* kBlankForm = "%d %d";

} // namespace

void Point::Load(BinaryFile& file)
{
    x = file.GetI32();
    y = file.GetI32();
}

void Point::Save(BinaryFile& file) const
{
    file.PutI32(x);
    file.PutI32(y);
}

void Point::ParseText(File& file)
{
    std::string line;
    file.ReadLine(line, kPointLineSize, true);
    // For "3 4" the comma form stops after one number and the blank form then reads both; the
    // locals keep a half-read line out of the point.
    int readX = 0;
    int readY = 0;
    if (std::sscanf(line.c_str(), kCommaForm, &readX, &readY) != 2
        && std::sscanf(line.c_str(), kBlankForm, &readX, &readY) != 2)
        return;
    x = readX;
    y = readY;
}

} // namespace engine
