/*
 * Finds a command's texts by linear search over the constant table.
 */
#include "puzzle/view/Commands.h"

namespace puzzle {

const CommandText* FindCommand(int id)
{
    for (const CommandText& c : kCommandTexts)
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace puzzle
