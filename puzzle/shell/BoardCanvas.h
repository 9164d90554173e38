#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>
#include <vector>
#include <wx/bitmap.h>
#include <wx/window.h>

namespace puzzle {

class BoardView;

// A window that shows the view's frames and hands it the pointer and size changes: the view
// pane of the main frame, or the whole borderless window of full screen.
class BoardCanvas final : public wxWindow {
public:
    BoardCanvas(wxWindow* parent, BoardView& view, long style);
    // Shows a frame of the back buffer (RGB565) at once.
    void ShowFrame(const platform::MemorySurface& frame);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    BoardView& view_;
    wxBitmap frame_;
    // The back buffer's pixels that frame_ was made from: a frame at rest is not converted again.
    std::vector<std::uint8_t> framePixels_;
};

} // namespace puzzle
