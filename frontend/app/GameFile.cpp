// The game file: the start-up configuration of the game (fonts, movies, attribute flags, extra
// sounds, script variables and an optional quick-start game), read from the text Tessaron.gam or
// from its binary twin Tessaron.bin while that is up to date.
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/kaListVariableSL.h"
#include "engine/sound/Sound.h"
#include "engine/ui/Movies.h"
#include "frontend/app/GameApp.h"
#include "game/maze/GameSession.h"
#include "platform/text/AsciiCase.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace frontend {
namespace {

constexpr std::size_t kMaxLine = 1024;
constexpr std::size_t kSoundNameField = 32;
constexpr std::size_t kSoundFileField = 13;
constexpr std::size_t kMazeNameField = 13;
// The twin's body ends with this word; a twin without it was written by an earlier layout, which
// did not keep the sounds, the variables and the quick start's network flag.
constexpr std::uint32_t kLayoutMark = 0x324D4147; // "GAM2"
// More sounds than this mark a damaged twin.
constexpr std::uint32_t kMaxGameFileSounds = 1024;

struct QuickStartKind {
    const char* line;
    std::uint32_t kind;
    bool networked;
};

constexpr std::array<QuickStartKind, 6> kQuickStartKinds = { {
    { "Single-TOTW", 0x001, false },
    { "Single-Tournament", 0x002, false },
    { "Multi-LAN", 0x010, true },
    { "Multi-TCPIP", 0x020, true },
    { "Multi-MODEM", 0x040, true },
    { "Multi-Local", 0x100, true },
} };

// Reads the rest of the section keyword's line (the "{" line when the rest is empty), then calls
// `line` for each line up to one that is exactly "}" or the end of the file.
template <typename OnLine> void ReadSectionLines(engine::File& file, OnLine line)
{
    std::string text;
    file.ReadLine(text, kMaxLine, true);
    while (file.ReadLine(text, kMaxLine, true) && text != "}")
        line(text);
}

} // namespace

void GameApp::ReadGameFile(const char* folder)
{
    {
        engine::BinaryFile binary;
        engine::File text;
        const bool binaryOpen = binary.Open(folder, kGameFileBinary) && !binary.HasError();
        // A text file that does not open has the stamp 0, so the twin alone is enough.
        const std::uint32_t textStamp
            = text.Open(folder, kGameFileText, engine::File::kRead, false) ? text.GetTimeStamp() : 0;
        text.Close();
        if (binaryOpen && textStamp <= binary.GetTimeStamp() && ReadGameFileBinary(binary)) {
            binary.Close();
            return;
        }
    }
    // A twin that is missing, older than the text or refused: the text is read and the twin made anew.
    engine::File text;
    while (!text.Open(folder, kGameFileText, engine::File::kRead, false)) {
        if (text.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kRetryCancel) != engine::ErrorBox::kAnswerGoOn)
            return;
    }
    ParseGameFile(text);
    text.Close();
    engine::BinaryFile twin;
    if (twin.Create(folder, kGameFileBinary, kGameFileTitle))
        WriteGameFileBinary(twin);
    twin.Close();
    twin.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

void GameApp::ParseGameFile(engine::File& file)
{
    static constexpr const char* kSections[]
        = { "FONTS", "MOVIES", "ATTRIBUTES", "SOUNDS", "DEBUGFONT", "VARIABLES", "QUICKSTART", nullptr };
    enum { kFonts, kMovies, kAttributes, kSounds, kDebugFont, kVariables, kQuickStartSection };
    const engine::KeywordTable sections(kSections);
    int index = 0;
    while (sections.Read(file, index)) {
        switch (index) {
        case kFonts:
            engine::FontList().ParseText(file);
            break;
        case kMovies:
            engine::MovieList().ParseText(file);
            break;
        case kAttributes:
            ReadAttributes(file);
            break;
        case kSounds:
            ReadSounds(file);
            break;
        case kVariables:
            engine::VariableList().ParseText(file);
            break;
        case kQuickStartSection:
            ReadQuickStart(file);
            break;
        default:
            // DEBUGFONT reads no block; the opening brace and other words are skipped.
            break;
        }
    }
}

void GameApp::ReadAttributes(engine::File& file)
{
    static constexpr const char* kAttributes[]
        = { "QUICKSTART", "SKIPMOVIES", "ASCIIONLY", "MAZECONVERT", "NOBACKDROP", "NOPROPAGANDA", nullptr };
    const engine::KeywordTable attributes(kAttributes);
    int index = 0;
    while (attributes.Read(file, index)) {
        if (index < 0 || index > 5)
            continue;
        const std::uint32_t bit = 1u << index;
        if (bit == kAsciiOnly)
            engine::ErrorBox::Show(engine::ErrorBox::kExclamation, engine::ErrorBox::kOk, kAsciiOnlyWarning);
        gameFileFlags |= bit;
    }
}

void GameApp::ReadSounds(engine::File& file)
{
    ReadSectionLines(file, [this](const std::string& line) {
        std::istringstream words(line);
        std::string name;
        std::string wave;
        if (!(words >> name >> wave))
            return;
        gameFileSounds.push_back({ name.substr(0, kSoundNameField - 1), wave.substr(0, kSoundFileField - 1) });
    });
    RegisterGameFileSounds();
}

void GameApp::ReadQuickStart(engine::File& file)
{
    ReadSectionLines(file, [this](const std::string& line) {
        if ((gameFileFlags & kQuickStart) == 0)
            return;
        for (const QuickStartKind& kind : kQuickStartKinds) {
            if (platform::EqualsIgnoreCase(line.c_str(), kind.line)) {
                game::GameSession().rules.goalFlags = kind.kind;
                game::NetworkGame = kind.networked;
                return;
            }
        }
        int number = 0;
        std::array<char, kMazeNameField> maze {};
        if (std::sscanf(line.c_str(), "Maze %d %12s", &number, maze.data()) == 2)
            game::GameSession().SetFileName(maze.data());
    });
}

void GameApp::RegisterGameFileSounds()
{
    for (const GameFileSound& entry : gameFileSounds) {
        if (engine::SoundManager().HasSound(entry.name.c_str()))
            continue;
        auto* sound = new engine::Sound(
            entry.name.c_str(), engine::AudioFolder.c_str(), entry.file.c_str(), engine::Sound::kEffect, 100.0f, 0.0f);
        sound->Activate();
        // A sound whose file is missing is told, naming the file; the game goes on without it.
        sound->ShowError(engine::ErrorBox::kExclamation, engine::ErrorBox::kOk, engine::AudioFolder + entry.file);
    }
}

void GameApp::WriteGameFileBinary(engine::BinaryFile& file) const
{
    engine::MovieList().Save(file);
    engine::FontList().Save(file);
    file.PutU32(gameFileFlags);
    const bool quickStart = (gameFileFlags & kQuickStart) != 0;
    file.PutU8(quickStart ? 1 : 0);
    if (quickStart) {
        const game::Maze& session = game::GameSession();
        file.PutU32(session.rules.goalFlags & 0xFFFF);
        file.PutFixedString(session.GetFileName(), kMazeNameField);
        file.PutU8(game::NetworkGame ? 1 : 0);
    }
    file.PutU32(static_cast<std::uint32_t>(gameFileSounds.size()));
    for (const GameFileSound& sound : gameFileSounds) {
        file.PutFixedString(sound.name, kSoundNameField);
        file.PutFixedString(sound.file, kSoundFileField);
    }
    engine::VariableList().Save(file);
    file.PutU32(kLayoutMark);
}

bool GameApp::ReadGameFileBinary(engine::BinaryFile& file)
{
    ForgetGameFile();
    engine::MovieList().Load(file);
    engine::FontList().Load(file);
    const std::uint32_t flags = file.GetU32();
    const bool quickStart = file.GetU8() == 1;
    std::uint32_t kind = 0;
    std::string maze;
    bool networked = false;
    if (quickStart) {
        kind = file.GetU32() & 0xFFFF;
        maze = file.GetFixedString(kMazeNameField);
        networked = file.GetU8() != 0;
    }
    std::vector<GameFileSound> sounds;
    const std::uint32_t soundCount = file.GetU32();
    for (std::uint32_t i = 0; i < soundCount && i < kMaxGameFileSounds && !file.HasError(); ++i) {
        std::string name = file.GetFixedString(kSoundNameField);
        std::string wave = file.GetFixedString(kSoundFileField);
        sounds.push_back({ std::move(name), std::move(wave) });
    }
    if (soundCount <= kMaxGameFileSounds && !file.HasError())
        engine::VariableList().Load(file);
    if (soundCount > kMaxGameFileSounds || file.HasError() || file.GetU32() != kLayoutMark || file.HasError()) {
        file.ClearError();
        ForgetGameFile();
        return false;
    }
    gameFileFlags = flags;
    if (quickStart) {
        game::GameSession().rules.goalFlags = kind;
        game::GameSession().SetFileName(maze.c_str());
        game::NetworkGame = networked;
    }
    gameFileSounds = std::move(sounds);
    RegisterGameFileSounds();
    return true;
}

void GameApp::ForgetGameFile()
{
    engine::MovieList().Clear();
    engine::FontList().Clear();
    engine::VariableList().Clear();
    gameFileFlags = 0;
    gameFileSounds.clear();
}

} // namespace frontend
