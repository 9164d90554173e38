// lumo_render: draws the gem puzzle's scene off screen with the software 3D device, for
// end-to-end tests and for comparing the program's window with.
//
//   lumo_render --art DIR --out FILE.bmp (--game DIR | --position FILE | --clock MS)
//               [--parallel] [--flat-shading] [--models] [--level 0-3] [--hover X,Y] [--pick X,Y]...
//               [--size WxH] [--click X,Y]... [--play MS]
//
// The board comes from the saved game "Lumo.sav" in --game, from a text file of nine rows of
// nine characters ('.' empty, '1'-'7' a gem of that colour) in --position, or from a new game
// whose drops the clock seeds. The scene is built in perspective (or the nearly parallel view
// with --parallel), the pointer hovers at --hover, one frame is rendered at 640 x 480 (or --size)
// and written as a 24-bit bitmap. Each --pick prints what lies under that point, nearest first
// past shadows: "pick X Y gem CELL", "pick X Y tile CELL", "pick X Y board" or "pick X Y none",
// and the hover then in force: "hover gem CELL|none tile CELL|none". --models prints, for each
// gem level as the scene loaded it, "model LEVEL vertices V faces F corners C materials M".
// Each --click points at X,Y and presses the left button, in order, on the position; --play then
// lets MS milliseconds of frames pass (20 ms each) before the picture, and the turn then in force
// is printed: "turn STATE time SECONDS" (the state's number and its animation's time).

#include "platform/clock/Clock.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "platform/draw/ScreenShotWriter.h"
#include "platform/msgbox/headless/HeadlessMessageBox.h"
#include "platform/registry/RegistryStore.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/RecordingMotifPlayer.h"
#include "puzzle/headless/ScriptedDialogs.h"
#include "puzzle/scene/PuzzleScene.h"
#include "puzzle/store/SavedGame.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kFrameMilliseconds = 20;

struct Options {
    std::string art;
    std::string out;
    std::string game;
    std::string position;
    std::optional<std::uint32_t> clock;
    bool perspective = true;
    bool flatShading = false;
    bool models = false;
    int level = 1;
    std::optional<std::pair<int, int>> hover;
    std::vector<std::pair<int, int>> picks;
    std::vector<std::pair<int, int>> clicks;
    std::uint32_t play = 0;
    std::uint32_t width = 640;
    std::uint32_t height = 480;
};

std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator)
{
    const auto at = text.find(separator);
    if (at == std::string::npos)
        return std::nullopt;
    return std::pair { std::atoi(text.substr(0, at).c_str()), std::atoi(text.substr(at + 1).c_str()) };
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--parallel") {
            o.perspective = false;
            continue;
        }
        if (flag == "--flat-shading") {
            o.flatShading = true;
            continue;
        }
        if (flag == "--models") {
            o.models = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (flag == "--art") {
            o.art = value;
        } else if (flag == "--out") {
            o.out = value;
        } else if (flag == "--game") {
            o.game = value;
        } else if (flag == "--position") {
            o.position = value;
        } else if (flag == "--clock") {
            o.clock = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (flag == "--level") {
            o.level = std::atoi(value.c_str());
        } else if (flag == "--play") {
            o.play = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (flag == "--hover" || flag == "--pick" || flag == "--click") {
            const auto point = ParsePair(value, ',');
            if (!point)
                return false;
            if (flag == "--hover")
                o.hover = point;
            else if (flag == "--pick")
                o.picks.push_back(*point);
            else
                o.clicks.push_back(*point);
        } else if (flag == "--size") {
            const auto size = ParsePair(value, 'x');
            if (!size || size->first < 16 || size->second < 16 || size->first > 4096 || size->second > 4096)
                return false;
            o.width = static_cast<std::uint32_t>(size->first);
            o.height = static_cast<std::uint32_t>(size->second);
        } else {
            return false;
        }
    }
    const int sources = !o.game.empty() + !o.position.empty() + o.clock.has_value();
    return !o.art.empty() && !o.out.empty() && sources == 1 && o.level >= 0 && o.level <= 3;
}

std::optional<puzzle::SavedGame> ReadPosition(const std::string& path)
{
    std::ifstream in(path);
    puzzle::SavedGame game;
    game.score = 1;
    // A row is nine characters; a longer line (or a file without line ends) is not a position.
    std::array<char, 64> buffer {};
    for (int row = 0; row < puzzle::kBoardSize; ++row) {
        if (!in.getline(buffer.data(), buffer.size()))
            return std::nullopt;
        const std::string_view line(buffer.data());
        if (line.size() < puzzle::kBoardSize)
            return std::nullopt;
        for (int col = 0; col < puzzle::kBoardSize; ++col) {
            const char c = line[col];
            if (c != '.' && (c < '1' || c > '7'))
                return std::nullopt;
            game.board[puzzle::CellIndex(col, row)] = static_cast<std::int8_t>(c == '.' ? 0 : c - '0');
        }
    }
    return game;
}

std::string Describe(const puzzle::PuzzleScene& scene, const puzzle::rm::PickHit* hit)
{
    if (!hit)
        return "none";
    const puzzle::rm::Frame* frame = hit->framePath.back();
    if (frame == scene.BoardFrame()) {
        for (int cell = 0; cell < puzzle::kCellCount; ++cell)
            if (scene.TileMesh(cell).get() == hit->visual)
                return "tile " + std::to_string(cell);
        return "board";
    }
    for (int cell = 0; cell < puzzle::kCellCount; ++cell)
        if (scene.GemFrame(cell) == frame)
            return "gem " + std::to_string(cell);
    return "other";
}

std::string CellOrNone(std::optional<int> cell)
{
    return cell ? std::to_string(*cell) : "none";
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::cerr
            << "usage: lumo_render --art DIR --out FILE.bmp (--game DIR | --position FILE | --clock MS) "
               "[--parallel] [--flat-shading] [--models] [--level 0-3] [--hover X,Y] [--pick X,Y]... [--size WxH] "
               "[--click X,Y]... [--play MS]\n";
        return 2;
    }
    platform::headless::HeadlessMessageBox messages("");
    platform::ManualClock clock(o.clock.value_or(1000));
    const auto scratch = std::filesystem::temp_directory_path() / ("lumo_render_" + std::to_string(::getpid()));
    platform::RegistryStore registry((scratch / "registry.txt").string());
    puzzle::ProfileStore profile(registry);
    puzzle::RecordingMotifPlayer motifs;
    puzzle::ScriptedDialogs dialogs;
    // The device outlives the scene that draws with it, whichever way the program ends.
    platform::Renderer3D renderer;
    auto target = std::make_shared<platform::MemorySurface>(o.width, o.height, platform::PixelFormat::Rgb565());
    std::unique_ptr<platform::Device3D> device;
    puzzle::PuzzleScene scene(messages, o.art);
    puzzle::CGameBoard board(clock, scene, motifs, dialogs, profile, o.game.empty() ? scratch.string() : o.game);
    scene.AttachBoard(board);
    board.SetLevel(o.level);

    if (!scene.CreateSceneRoot() || !scene.BuildScene(o.flatShading))
        return 1;
    if (renderer.CreateDevice(platform::kRgbDeviceGuid, target, device) != platform::result3d::kOk
        || scene.CreateRenderDevice(*device) != platform::result3d::kOk) {
        std::cerr << "lumo_render: no 3D device\n";
        return 1;
    }
    scene.SetCamera(o.perspective);
    if (o.models) {
        for (int level = 0; level < puzzle::kGemLevels; ++level) {
            const auto& model = scene.GemBuilder(level)->Model();
            std::size_t corners = 0;
            for (const auto& face : model.faces)
                corners += face.size();
            std::cout << "model " << level << " vertices " << model.positions.size() << " faces " << model.faces.size()
                      << " corners " << corners << " materials " << model.materials.size() << '\n';
        }
    }

    if (!o.position.empty()) {
        const auto position = ReadPosition(o.position);
        if (!position || !board.RestorePosition(*position)) {
            std::cerr << "lumo_render: cannot use the position in " << o.position << '\n';
            return 1;
        }
    } else if (!o.game.empty()) {
        if (!board.LoadGame()) {
            std::cerr << "lumo_render: no saved game in " << o.game << '\n';
            return 1;
        }
    } else {
        board.NewGame();
        // Let the first drop land.
        for (int frame = 0; frame < 400 && board.State() != puzzle::TurnState::Idle; ++frame) {
            clock.Advance(kFrameMilliseconds);
            scene.SceneFrame()->Move(1.0f);
        }
    }

    for (const auto& [x, y] : o.clicks) {
        scene.UpdateHover(x, y);
        board.OnBoardClick();
    }
    for (std::uint32_t played = 0; played < o.play; played += kFrameMilliseconds) {
        clock.Advance(kFrameMilliseconds);
        scene.SceneFrame()->Move(1.0f);
    }
    if (!o.clicks.empty() || o.play > 0)
        std::cout << "turn " << static_cast<int>(board.State()) << " time " << board.AnimTime() << '\n';

    for (const auto& [x, y] : o.picks) {
        const auto hits = scene.GetViewport()->Pick(x, y);
        const puzzle::rm::PickHit* first = nullptr;
        for (const auto& hit : hits)
            if (hit.framePath.back()->AppData() != puzzle::kShadowAppData) {
                first = &hit;
                break;
            }
        std::cout << "pick " << x << ' ' << y << ' ' << Describe(scene, first) << '\n';
    }
    if (o.hover)
        scene.UpdateHover(o.hover->first, o.hover->second);
    std::cout << "hover gem " << CellOrNone(scene.HoveredGem()) << " tile " << CellOrNone(scene.HoveredTile()) << '\n';

    scene.RenderFrame();
    std::vector<std::uint8_t> file;
    if (platform::EncodeScreenShot(*target, nullptr, file) != 0) {
        std::cerr << "lumo_render: cannot encode the picture\n";
        return 1;
    }
    std::ofstream out(o.out, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    scene.ReleaseRenderDevice();
    std::filesystem::remove_all(scratch);
    if (!out) {
        std::cerr << "lumo_render: cannot write the picture to " << o.out << '\n';
        return 1;
    }
    return 0;
}
