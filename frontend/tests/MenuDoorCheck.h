#pragma once

#include "engine/testing/ScreenFixture.h"
#include "engine/ui/kaMenu.h"
#include "tests/support/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <gtest/gtest.h>

namespace frontend::test {

// A list screen's door as a player sees it: over the screen's backdrop when the screen is entered,
// gone once it has opened (each drawing moves it on by a tick), and closed again on the next entry.
struct MenuDoorCheck {
    const char* backdrop;
    std::array<const char*, 5> pictures;
    int x, y, width, height;

    void Run(const testsupport::TempFolder& folder, engine::kaMenu& screen) const
    {
        folder.Write(backdrop, testsupport::Bmp24(640, 480, [](int, int) { return 0x405080u; }));
        for (const char* picture : pictures)
            folder.Write(picture, testsupport::Bmp24(width, height, [](int, int) { return 0xC08040u; }));
        // Inside the door near its lower left corner, clear of the screen's gadgets; and a corner of
        // the backdrop that nothing covers.
        const int doorX = x + 2;
        const int doorY = y + height - 3;
        for (int entry = 0; entry < 2; ++entry) {
            SCOPED_TRACE(entry);
            screen.Activate();
            screen.Render();
            const std::uint16_t backdropPixel = engine::test::BackPixel(630, 470);
            EXPECT_NE(engine::test::BackPixel(doorX, doorY), backdropPixel) << "the door is drawn on entry";
            for (int tick = 0; tick < 30; ++tick)
                screen.Render();
            EXPECT_EQ(engine::test::BackPixel(doorX, doorY), backdropPixel) << "the door has opened";
            screen.Deactivate();
        }
    }
};

} // namespace frontend::test
