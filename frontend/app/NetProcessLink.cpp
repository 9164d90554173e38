/*
 * Passes the menus' requests straight on to the global TheNetProcess; the pointer is used
 * unchecked, so it must be set beforehand.
 */
#include "frontend/app/NetProcessLink.h"

#include "frontend/lobby/NetProcess.h"

namespace frontend {

void NetProcessLink::EnablePump()
{
    TheNetProcess->pumpEnabled = true;
}

void NetProcessLink::SendRoster()
{
    TheNetProcess->SendRosterPacket();
}

void NetProcessLink::SendCharacter(std::uint8_t colour)
{
    TheNetProcess->SendCharInfoPacket(colour);
}

void NetProcessLink::DrawRoster()
{
    TheNetProcess->Render(true);
}

} // namespace frontend
