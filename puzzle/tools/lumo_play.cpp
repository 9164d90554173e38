// lumo_play: plays the gem puzzle headless from the command line, for end-to-end tests.
//
//   lumo_play --folder DIR [--clock MS] [--moves N] [--name NAME]
//
// Loads "Lumo.sav" from DIR or, when there is none, starts a new game with the clock at MS (which
// seeds the drops). A simple player then makes up to N moves (all, until the game ends, when N is
// not given), spending each trick as soon as one completes a line. At the end the game is saved
// as at program exit and the high-score table is printed. The registry store is the one that
// PLATFORM_REGISTRY names. Every step is printed, so two runs can be compared line by line.

#include "platform/Environment.h"
#include "platform/registry/RegistryStore.h"
#include "puzzle/headless/GameDriver.h"
#include "puzzle/headless/MovePlanner.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

namespace {

struct Options {
    std::string folder;
    std::uint32_t clock = 0;
    long moves = std::numeric_limits<long>::max();
    std::string name;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--folder")
            options.folder = value;
        else if (flag == "--clock")
            options.clock = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (flag == "--moves")
            options.moves = std::strtol(value, nullptr, 10);
        else if (flag == "--name")
            options.name = value;
        else
            return false;
    }
    return argc % 2 == 1 && !options.folder.empty();
}

void PrintMessage(const std::string& text)
{
    std::cerr << "message: " << text << '\n';
}

void PrintBoard(const puzzle::CGameBoard& board)
{
    for (int row = 0; row < puzzle::kBoardSize; ++row) {
        std::string line;
        for (int col = 0; col < puzzle::kBoardSize; ++col) {
            const int value = board.CellAt(col, row);
            line += value == 0 ? '.' : static_cast<char>('0' + value);
        }
        std::cout << "row " << line << '\n';
    }
}

void PrintStatus(const char* what, const puzzle::CGameBoard& board)
{
    std::cout << what << " score " << board.Score() << " tricks " << board.Tricks() << " bonus " << board.LastGain()
              << " free " << board.FreeCells().size() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: lumo_play --folder DIR [--clock MS] [--moves N] [--name NAME]\n";
        return 2;
    }
    const platform::Environment env = platform::Environment::FromProcess();
    platform::RegistryStore registry(platform::RegistryStore::DefaultPath(env));
    puzzle::GameDriver driver(registry, options.folder, options.clock, options.name, PrintMessage);
    puzzle::CGameBoard& board = driver.Board();

    board.ReadHighScores();
    const bool loaded = board.LoadGame();
    if (!loaded)
        board.NewGame();
    if (!driver.Settle()) {
        std::cerr << "lumo_play: the first drop never ended\n";
        return 1;
    }
    PrintStatus(loaded ? "loaded" : "new", board);
    PrintBoard(board);

    for (long made = 0; made < options.moves && !board.GameOver(); ++made) {
        if (board.Tricks() > 0 && driver.AnyTrick()) {
            PrintStatus("trick", board);
            continue;
        }
        const auto move = puzzle::ChooseMove(board.Board());
        if (!move) {
            std::cout << "no move\n";
            break;
        }
        if (!driver.Move(move->from, move->to)) {
            std::cerr << "lumo_play: the board refused a reachable move\n";
            return 1;
        }
        std::cout << "move " << move->from.x << ',' << move->from.y << " " << move->to.x << ',' << move->to.y << ' ';
        PrintStatus("=", board);
    }

    PrintStatus(board.GameOver() ? "game over" : "stopped", board);
    PrintBoard(board);
    board.SaveGame();
    for (const puzzle::HighScoreEntry& entry : board.HighScores().Entries())
        std::cout << "high score " << entry.score << ' ' << entry.name << '\n';
    return 0;
}
