// A program built on the engine's application shell alone, for the end-to-end tests: it reads
// the installation from the registry, runs two screens through the main loop and logs on standard
// output what the shell does (folders, screen switches, frame clock, states, volume keys). With
// "movie=<file>" on the command line a movie step comes first: music plays, the movie object plays
// the movie from the movies folder into the back buffer (F12 takes screen shots while it plays),
// and the music goes on after it.
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/VolumeKeys.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Font.h"
#include "engine/render/Raster.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/MessageQueue.h"
#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/testing/SceneDisplay.h"
#include "engine/testing/TestProgramMain.h"
#include "engine/tests/app/CharacterScreen.h"
#include "engine/tests/app/GadgetScreen.h"
#include "engine/tests/app/ModelScreen.h"
#include "engine/tests/app/Scene3DScreen.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/MovieMPEG.h"
#include "engine/ui/Object2D.h"
#include "platform/input/ScanCode.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace engine;

constexpr const char* kTitle = "Zorby and the Kluft Demo";
constexpr const char* kFirstScreen = "MENU_FIRST";
constexpr const char* kSecondScreen = "MODE_SECOND";
constexpr float kGameFrameRate = 17.0f;
// The first screen hands over to the second after this many of its frames.
constexpr int kFramesOnFirst = 3;
// Each screen logs its first frames only, so that the log does not depend on the run's length.
constexpr int kLoggedFrames = 2;

// Screen updates so far, to show that a paused application runs none.
int totalUpdates = 0;

void Log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class TestScreen : public Menu {
public:
    TestScreen(const char* name, const char* next)
        : Menu(name)
        , next_(next)
    {
    }

    void Activate() override
    {
        frames_ = 0;
        Log("activate " + std::string(GetName()));
    }
    void Deactivate() override
    {
        Menu::Deactivate();
        Log("deactivate " + std::string(GetName()));
    }
    void Update() override
    {
        ++frames_;
        ++totalUpdates;
        if (frames_ <= kLoggedFrames) {
            char line[160];
            std::snprintf(line, sizeof line, "update %s frame=%d factor=%.2f modetime=%u frametime=%u",
                std::string(GetName()).c_str(), frames_, FrameFactor, ModeTime, FrameTime);
            Log(line);
        }
        if (next_ && frames_ == kFramesOnFirst) {
            Log("switch " + std::string(GetName()) + " -> " + next_);
            SwitchToScreen(this, next_);
        }
    }

private:
    const char* next_;
    int frames_ = 0;
};

// ---- screen test: run with the word "screentest" on the command line ----
constexpr const char* kScreenTestWord = "screentest";
constexpr const char* kDisplayScreen = "SCREEN_TEST";
// The screen's fonts and animated door, read from the data folder.
constexpr const char* kScreenDataFile = "Scrntest.txt";
constexpr const char* kFontsSection = "FONTS";
constexpr const char* kObjectSection = "OBJECT2D";
constexpr const char* kVariablesSection = "VARIABLES";
constexpr const char* kTextFont = "HUDFONT";
constexpr const char* kDigitFont = "DIGITS";
constexpr const char* kDoorAnimation = "OPENING";
// The sign whose frames carry scripts: idle until a key 1 to 3 sets the variable CHOICE to 0 to 2
// and starts its scripted animation; from then on every frame is shot and logged with the
// variables, so that the test sees what the scripts drew and set.
constexpr const char* kSignObject = "SIGN";
constexpr const char* kSignIdle = "IDLE";
constexpr const char* kSignScripted = "SCRIPTED";
constexpr const char* kChoiceVariable = "CHOICE";
constexpr const char* kLoggedVariables[] = { "SCORE", "RESULT", "CHOICE", "BRANCH" };
constexpr int kScriptedFrames = 16;
// The variable list's binary twin, written in the current folder from the text block and read
// back in its place.
constexpr const char* kVariablesTwin = "Scrntest.bin";
constexpr const char* kVariablesTwinTitle = "Screen Test Variables";
// The 2D layer at 640x480: a heading, the door, and a counter of the frames the layer was drawn in
// with its label.
struct TextLine {
    const char* text;
    std::int32_t x;
    std::int32_t y;
};
constexpr TextLine kTextLines[] = { { "2D layer: caf\xE9 du port", 40, 40 }, { "Frames", 40, 402 } };
constexpr std::int32_t kTextSpacing = 1;
constexpr std::int32_t kDoorX = 420;
constexpr std::int32_t kDoorY = 230;
constexpr std::int32_t kCounterX = 130;
constexpr std::int32_t kCounterY = 400;
constexpr std::uint32_t kCounterWidth = 4;
bool screenTest = false;
// ---- 3D test: run with the word "scene3d" on the command line (and the display switches) ----
constexpr const char* kScene3DWord = "scene3d";
bool scene3DTest = false;
// ---- model screen: run with "model=<X file or .kax cache of ART>" on the command line ----
constexpr std::string_view kModelWord = "model=";
std::string modelFile;
// ---- character viewer: run with the word "character" (and "snippets=A,B,..." for its play list) ----
constexpr const char* kCharacterWord = "character";
constexpr const char* kSnippetsWord = "snippets=";
bool characterTest = false;
std::vector<std::string> characterPlayList { "IDLE", "RUN", "STOP", "IDLE", "JUMP" };

std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (comma != 0)
            items.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return items;
}
// ---- end character viewer ----
// The gadget screen: run with the word "menutest" on the command line.
constexpr const char* kMenuTestWord = "menutest";
bool menuTest = false;

// Draws the backdrop every frame, with the 2D layer over it at 640x480, and changes the display
// mode on the keys L (to the low-resolution 8-bit mode) and H (back to 640x480x16). On F12 it logs
// what the frame shows, so that the screen shot can be checked.
class DisplayScreen : public Menu {
public:
    DisplayScreen()
        : Menu(kDisplayScreen)
    {
    }

    void Activate() override
    {
        if (!dataRead_)
            ReadData();
        backdrop_.SetFileName(kBackdropFile);
        backdrop_.Activate();
        ActivateLayer();
        door_.SetPosition(kDoorX, kDoorY);
        door_.SetAnim(kDoorAnimation);
        sign_.SetAnim(kSignIdle);
        ThePostQueue = &messages_;
        LogMode();
    }
    void Deactivate() override
    {
        Menu::Deactivate();
        backdrop_.Deactivate();
        DeactivateLayer();
        ThePostQueue = nullptr;
    }
    void Update() override
    {
        if (TheKeyboard && TheKeyboard->WasPressed(platform::dik::kL))
            ChangeMode(320, 200, 8, true);
        else if (TheKeyboard && TheKeyboard->WasPressed(platform::dik::kH))
            ChangeMode(640, 480, 16, false);
        ReadChoiceKeys();
        Screen& screen = TheScreen();
        screen.Fill(0);
        backdrop_.Draw(true);
        if (screen.width == 640)
            DrawLayer();
        screen.Flip();
        ShootScriptedFrame();
    }

private:
    void ReadData()
    {
        dataRead_ = true;
        File file;
        if (!file.Open(DataFolder.c_str(), kScreenDataFile, File::kRead, false)) {
            Log(std::string("cannot read ") + kScreenDataFile);
            return;
        }
        static constexpr const char* kSections[] = { kFontsSection, kObjectSection, kVariablesSection, nullptr };
        enum { kFonts, kObject, kVariables };
        const KeywordTable sections(kSections);
        int index = 0;
        while (sections.Read(file, index)) {
            if (index == kFonts) {
                FontList().ParseText(file);
            } else if (index == kObject) {
                std::string name;
                file.ReadToken(name, true);
                Object2D& object = name == kSignObject ? sign_ : door_;
                object.SetName(name.c_str());
                object.ParseText(file);
            } else if (index == kVariables) {
                VariableList().ParseText(file);
                ReadVariablesThroughTwin();
            }
        }
    }

    // Writes the variables to their binary twin and reads them back from it, before any script
    // refers to them.
    static void ReadVariablesThroughTwin()
    {
        {
            BinaryFile twin;
            if (twin.Create("", kVariablesTwin, kVariablesTwinTitle))
                VariableList().Save(twin);
            if (!twin.Close()) {
                Log("cannot write the variables' twin");
                return;
            }
        }
        VariableList().Clear();
        BinaryFile twin;
        if (twin.Open("", kVariablesTwin))
            VariableList().Load(twin);
        Log("variables from the twin: " + std::to_string(VariableList().Count()) + (twin.HasError() ? " error" : ""));
    }

    // Keys 1 to 3 choose the sign's branch and start its scripts.
    void ReadChoiceKeys()
    {
        static constexpr std::uint8_t kKeys[]
            = { platform::dik::kDigit1, platform::dik::kDigit2, platform::dik::kDigit3 };
        for (std::int32_t choice = 0; choice < 3; ++choice) {
            if (!TheKeyboard || !TheKeyboard->WasPressed(kKeys[choice]))
                continue;
            if (IntegerVariable* variable = VariableList().Find(kChoiceVariable))
                variable->SetValue(choice);
            sign_.SetAnim(kSignScripted);
            scriptedFrames_ = kScriptedFrames;
            Log("choice " + std::to_string(choice));
        }
    }

    // While the sign's scripts run, each frame is shot and logged with the variables and the
    // messages posted so far.
    void ShootScriptedFrame()
    {
        if (scriptedFrames_ == 0)
            return;
        --scriptedFrames_;
        const std::uint32_t shot = ScreenShotCounter;
        TheScreen().SaveScreenShot();
        std::string line = "scripted shot=" + std::to_string(shot);
        for (const char* name : kLoggedVariables) {
            const IntegerVariable* variable = VariableList().Find(name);
            line += std::string(" ") + name + "=" + (variable ? std::to_string(variable->GetValue()) : "none");
        }
        line += " messages=" + std::to_string(messages_.Count());
        if (messages_.Count() > 0) {
            const MessageRecord& first = messages_.At(0);
            line += " message=" + std::to_string(first.GetValue()) + "/" + first.targetName + "/" + first.secondName;
        }
        Log(line);
    }

    void ActivateLayer()
    {
        FontList().ActivateAll();
        door_.Activate();
        sign_.Activate();
    }
    void DeactivateLayer()
    {
        FontList().DeactivateAll();
        door_.Deactivate();
        sign_.Deactivate();
    }

    void DrawLayer()
    {
        const Frame2D* frame = door_.CurrentAnim() ? door_.CurrentAnim()->CurrentFrame() : nullptr;
        if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
            Log("shot door=" + std::string(frame ? frame->GetName() : "none") + " counter=" + std::to_string(drawn_));
        door_.Draw(nullptr);
        if (Font* font = FontList().Find(kTextFont)) {
            for (const TextLine& line : kTextLines)
                font->DrawString(line.x, line.y, line.text, kTextSpacing, nullptr);
        }
        if (Font* digits = FontList().Find(kDigitFont))
            digits->DrawNumber(kCounterX, kCounterY, drawn_, kCounterWidth, 0, 0, nullptr);
        sign_.Draw(nullptr);
        ++drawn_;
    }

    void ChangeMode(std::uint32_t width, std::uint32_t height, std::uint32_t depth, bool lowResolution)
    {
        Screen& screen = TheScreen();
        if (screen.width == width && screen.height == height && screen.depth == depth)
            return;
        LowResolutionActive = lowResolution;
        TheDisplayOptions.renderMode = depth == 8 ? kRenderRasteriser : kRenderEmulation;
        screen.SetMode(width, height, depth);
        // Every picture is loaded again in the variant of the new mode.
        backdrop_.Deactivate();
        backdrop_.SetFileName(kBackdropFile);
        backdrop_.Activate();
        DeactivateLayer();
        ActivateLayer();
        LogMode();
    }
    static void LogMode()
    {
        const Screen& screen = TheScreen();
        Log("display " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x"
            + std::to_string(screen.depth) + " format=" + std::to_string(PixelFormatCode));
    }

    Raster backdrop_;
    Object2D door_;
    Object2D sign_;
    MessageQueue messages_;
    int scriptedFrames_ = 0;
    bool dataRead_ = false;
    std::int32_t drawn_ = 0;
};
// ---- end screen test ----

// ---- movie step: run with "movie=<file>" on the command line ----
constexpr const char* kMovieWord = "movie=";
constexpr const char* kMovieScreen = "MOVIE_STEP";
constexpr const char* kMovieMusic = "IntrfMus.wav";
// The movie starts on this frame of its screen, after the music has played a while, and the
// screens go on this many frames after it.
constexpr int kMovieFrame = 17;
constexpr int kFramesAfterMovie = 17;
std::string movieFile;

std::uint32_t Now()
{
    return Engine::Platform().clock->Milliseconds();
}

// Plays music, then the movie, then hands over to the first screen once the music has gone on a
// while. Screen shots asked for with F12 while the movie plays are taken in the movie loop's
// every pass, through the screen's viewport hook: they show the picture on screen then.
class MovieStep : public Menu {
public:
    MovieStep()
        : Menu(kMovieScreen)
    {
    }

    void Activate() override
    {
        frames_ = 0;
        music_ = new StreamedMusic(kMovieMusic);
        music_->PlayTrack(kMovieMusic, 0, 0);
        Log("music start at=" + std::to_string(Now()));
    }
    void Update() override
    {
        ++frames_;
        if (frames_ == kMovieFrame)
            PlayMovie();
        else if (frames_ == kMovieFrame + kFramesAfterMovie)
            SwitchToScreen(this, kFirstScreen);
    }

private:
    static void PlayMovie()
    {
        Screen& screen = TheScreen();
        std::function<void()> clear = screen.Hooks().clearViewport;
        screen.Hooks().clearViewport = [clear] {
            if (clear)
                clear();
            if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey)) {
                Log("movie shot " + std::to_string(ScreenShotCounter) + " at=" + std::to_string(Now()));
                TheScreen().SaveScreenShot();
            }
        };
        MovieMPEG& movie = TheMovieMPEG();
        movie.SetFileName(movieFile.c_str());
        Log("movie start " + movieFile + " at=" + std::to_string(Now())
            + " sound released=" + std::to_string(SoundManager().IsReleased()));
        movie.Play();
        Log("movie end at=" + std::to_string(Now()) + " sound released=" + std::to_string(SoundManager().IsReleased()));
        screen.Hooks().clearViewport = clear;
    }

    int frames_ = 0;
    StreamedMusic* music_ = nullptr;
};
// ---- end movie step ----

class TestApplication : public Application {
public:
    void Activate() override
    {
        Application::Activate();
        if (HasError())
            return;
        SetFrameRate(kGameFrameRate);
        Log("install type " + std::to_string(InstallType));
        Log("folders art=" + ArtFolder + " data=" + DataFolder + " audio=" + AudioFolder + " movies=" + MoviesFolder
            + " dataraw=" + DataRawFolder + " saves=" + SavesFolder);
        if (menuTest) {
            ScreenList().Append(MakeGadgetScreen(Log));
            SwitchToScreen(nullptr, kGadgetScreenName);
        } else if (screenTest) {
            ScreenList().Append(new DisplayScreen());
            SwitchToScreen(nullptr, kDisplayScreen);
        } else if (!movieFile.empty()) {
            SoundManager().Activate();
            Log("sound open at=" + std::to_string(Now()) + " error=" + std::to_string(SoundManager().GetError()));
            ScreenList().Append(new MovieStep());
            ScreenList().Append(new TestScreen(kFirstScreen, kSecondScreen));
            ScreenList().Append(new TestScreen(kSecondScreen, nullptr));
            SwitchToScreen(nullptr, kMovieScreen);
        } else if (!modelFile.empty()) {
            ScreenList().Append(new ModelScreen(Log, modelFile));
            SwitchToScreen(nullptr, ModelScreen::kName);
        } else if (characterTest) {
            ScreenList().Append(new CharacterScreen(Log, characterPlayList));
            SwitchToScreen(nullptr, CharacterScreen::kName);
        } else if (scene3DTest) {
            ScreenList().Append(new Scene3DScreen(Log));
            SwitchToScreen(nullptr, Scene3DScreen::kName);
        } else {
            ScreenList().Append(new TestScreen(kFirstScreen, kSecondScreen));
            ScreenList().Append(new TestScreen(kSecondScreen, nullptr));
            SwitchToScreen(nullptr, kFirstScreen);
        }
        VolumeKeyHook = [](MasterVolume volume, float step) {
            static const char* const kNames[] = { "effects", "music", "voice" };
            Log(std::string("volume ") + kNames[static_cast<int>(volume)] + (step > 0 ? " up" : " down"));
        };
    }
    void Configure() override
    {
        ReadModulePath();
        ReadRegistry();
        SetDataFolders();
    }
    void Pause() override
    {
        Application::Pause();
        Log("state " + std::to_string(ApplicationState) + " updates=" + std::to_string(totalUpdates));
    }
    void Resume() override
    {
        Application::Resume();
        Log("state " + std::to_string(ApplicationState) + " updates=" + std::to_string(totalUpdates));
    }
    // Closing asks the game to quit, as the game's own confirmation does.
    bool ConfirmClose() override
    {
        SetApplicationState(kStateQuit);
        Log("state " + std::to_string(ApplicationState));
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunTestProgram(
        argc, argv, { kTitle, [] { return new TestApplication(); } },
        [](const std::string& argument) {
            screenTest = screenTest || argument == kScreenTestWord;
            if (argument.starts_with(kMovieWord))
                movieFile = argument.substr(std::string_view(kMovieWord).size());
            scene3DTest = scene3DTest || argument == kScene3DWord;
            if (argument.starts_with(kModelWord))
                modelFile = argument.substr(kModelWord.size());
            menuTest = menuTest || argument == kMenuTestWord;
            characterTest = characterTest || argument == kCharacterWord;
            if (argument.starts_with(kSnippetsWord))
                characterPlayList
                    = SplitList(std::string_view(argument).substr(std::string_view(kSnippetsWord).size()));
        },
        [] { Log("start"); });
}
