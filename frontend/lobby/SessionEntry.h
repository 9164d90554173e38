#pragma once

namespace frontend {

// What a machine does once it has hosted or joined a session, from the session screen or when a
// lobby program started it into one.

// Creates this machine's player under the player's name (a failure ends the program in the fatal
// error box: there is no playing on without it), hands its id to the game packet, marks the game
// as a network game and starts the tournament process.
void StartSessionPlayer();

// The host takes the first slot of the game session with the player's name and its player id,
// alone in the session so far.
void SeatHostPlayer();

} // namespace frontend
