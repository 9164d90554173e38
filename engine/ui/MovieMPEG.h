#pragma once

#include "engine/ui/Movie.h"
#include "video/api/Quilst32.h"

#include <cstdint>

namespace engine {

// The movie object that shows MPEG movies through the movie library: Play hands the library the
// screen's back buffer, lets it draw the movie there in one blocking loop that flips the screen
// whenever a new picture was drawn, and stops at the end of the movie or on a stop key or button.
// The sound manager gives up the sound device for the whole call, so that the library can play
// the movie's sound, and gets it back on every path. It has no class id of its own; its text and
// file forms are Movie's.
//
// The library shows the view (the middle 320 of the 352 columns, all 240 rows) doubled into the
// 640 x 480 back buffer: the picture fills the screen, centred as the game shows it.
class MovieMPEG : public Movie {
public:
    // The work status of a call that drew a picture: the screen is flipped after exactly this one.
    static constexpr std::uint32_t kPictureDrawnStatus = 0x000F0103;
    // The library's work statuses (low 16 bits) after which the loop goes on.
    static constexpr std::uint32_t kPictureDrawn = 0x0103;
    static constexpr std::uint32_t kNothingDue = 0x0106;
    static constexpr std::uint32_t kWorkProgress = 0x010B;
    // The one open failure that is reported to the player.
    static constexpr std::int32_t kReportedOpenFailure = static_cast<std::int32_t>(0x80000000);
    static constexpr const char* kOpenProblemText = "There was a problem opening %s.";
    // Options: sound at the better quality and adaptive playback on, bit 0x10 off.
    static constexpr std::uint32_t kOptionMask = 0x490;
    static constexpr std::uint32_t kOptionValues = 0x480;
    static constexpr std::uint32_t kWindowIsSurface = 2;
    static constexpr QstRect kView { 16, 0, 336, 240 };
    static constexpr std::int32_t kNormalSpeed = 100;
    static constexpr std::int32_t kSpeedValue = 9999;
    static constexpr std::size_t kMaxPath = 1024;
    static constexpr std::size_t kWorkInfoWords = 5;

    // Plays the movie named by the file name from the movies folder; answers 0 when it is over.
    // Without the movie library the first call shows why once, and every call returns at once as
    // if the movie had been shown.
    std::uint32_t Play() override;
};

// The program's one movie object.
MovieMPEG& TheMovieMPEG();

} // namespace engine
