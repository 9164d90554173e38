// Feeds arbitrary bytes to the saved-game reader; whatever it accepts must round-trip and load
// onto a board whose turns then run without fault.

#include "platform/registry/RegistryStore.h"
#include "puzzle/headless/GameDriver.h"
#include "puzzle/store/SavedGame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    puzzle::SavedGame game;
    if (puzzle::ParseSavedGame(std::span(data, size), game) != puzzle::SavedGameStatus::Ok)
        return 0;
    const std::vector<std::uint8_t> bytes = puzzle::FormatSavedGame(game);
    if (std::memcmp(bytes.data(), data, bytes.size()) != 0)
        std::abort();

    // Paths that cannot be created: a game that ends here fails to write its high score, which the
    // board ignores, and the driver is never asked to save.
    platform::RegistryStore registry("/nonexistent/lumo-fuzz-registry.txt");
    puzzle::GameDriver driver(registry, "/nonexistent", 0);
    if (!driver.Board().RestorePosition(game))
        std::abort();
    driver.Board().FindLines(true);
    driver.Board().DropGemTriple();
    driver.Settle();
    return 0;
}
