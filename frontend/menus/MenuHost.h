#pragma once

namespace frontend {

class TournamentLink;

// What the menus ask of the game application, which is built above them: the application sets
// itself here when it starts and clears it when it ends.
class MenuHost {
public:
    virtual ~MenuHost() = default;

    // The interface sounds and their music, as the main menu comes up.
    virtual void StartInterfaceAudio() = 0;
    virtual void PlayInterfaceMusic() = 0;
    // Shows the farewell picture until it closes by itself.
    virtual void ShowExitDialog() = 0;
    // The tournament process while one runs (a session has been hosted or joined), else null.
    virtual TournamentLink* Tournament() = 0;
};

// Null while no application runs the menus (a test program); the menus then leave the sounds as
// they are and play alone.
extern MenuHost* TheMenuHost;

// The host's tournament process while one runs, else null.
TournamentLink* RunningTournament();

} // namespace frontend
