/*
 * Splits design sheet lines into comma-ended cells and turns a cell's text into a number. Next,
 * Cell and the two line calls share the file's position and a count of the cells read, which the
 * line calls set back to 0, so the cells of a line must be asked for in rising order.
 */
#include "game/files/CellReader.h"

#include "engine/core/File.h"

#include <limits>

namespace game {

std::string CellReader::Next()
{
    std::string cell;
    if (!file_.ReadTokenUntil(cell, ',', true))
        cell.clear();
    ++read_;
    return cell;
}

std::string CellReader::Cell(unsigned n)
{
    std::string cell;
    // With 2 cells read, Cell(4) reads two more and returns the last; a cell already passed gives
    // an empty string.
    while (read_ < n)
        cell = Next();
    return cell;
}

void CellReader::DropLine()
{
    RestOfLine();
}

std::string CellReader::RestOfLine()
{
    std::string line;
    file_.ReadLine(line, kMaxLine, true);
    read_ = 0;
    return line;
}

std::uint32_t CellNumber(const std::string& cell)
{
    std::size_t i = 0;
    while (i < cell.size() && (cell[i] == ' ' || cell[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
        negative = cell[i++] == '-';
    std::uint64_t value = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(cell[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow at the next
        // multiplication.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            value = std::numeric_limits<std::uint32_t>::max();
            break;
        }
    }
    const auto result = static_cast<std::uint32_t>(value);
    // The negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF, which is -1 again as a signed 32-bit
    // number.
    return negative ? 0u - result : result;
}

} // namespace game
