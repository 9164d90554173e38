/*
 * Shows RGB565 frames in a window and passes mouse and size events to the view. ShowFrame converts
 * a frame to a 24-bit bitmap, keeps it and draws it at once; a paint event redraws the kept bitmap
 * and then asks the view for a new frame. The view is held by reference and must outlive the
 * canvas.
 */
#include "puzzle/shell/BoardCanvas.h"

#include "puzzle/view/BoardView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <wx/dcclient.h>
#include <wx/rawbmp.h>

namespace puzzle {

// With this background style wxWidgets does not erase the window before a paint, so OnPaint has to
// cover all of it. The handlers skip their events so that default handling, such as taking focus
// on a click, still happens.
BoardCanvas::BoardCanvas(wxWindow* parent, BoardView& view, long style)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxWANTS_CHARS)
    , view_(view)
{
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &BoardCanvas::OnPaint, this);
    Bind(wxEVT_SET_CURSOR, &BoardCanvas::OnSetCursor, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        view_.OnLeftButtonDown();
        e.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        view_.OnRightButtonDown();
        e.Skip();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        view_.OnMouseMove(e.GetX(), e.GetY());
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh(true);
        view_.OnSize();
        e.Skip();
    });
}

void BoardCanvas::ShowFrame(const platform::MemorySurface& frame)
{
    // The channels of RGB565 widened to eight bits.
    static const auto kWidened = [] {
        // Row 0 widens 5-bit channels and row 1 6-bit ones, with full intensity becoming 255 in
        // both: 16 of 31 gives 131, 32 of 63 gives 129. Entries of row 0 past 31 are never looked
        // up.
        std::array<std::array<unsigned char, 64>, 2> table {};
        for (unsigned v = 0; v < 64; ++v) {
            table[0][v] = static_cast<unsigned char>(std::min(v, 31u) * 255 / 31);
            table[1][v] = static_cast<unsigned char>(v * 255 / 63);
        }
        return table;
    }();
    const int width = static_cast<int>(frame.Width());
    const int height = static_cast<int>(frame.Height());
    const auto& pixels = frame.Pixels();
    // The bitmap stays from frame to frame; only a new size makes another, and only new pixels
    // are converted again.
    if (frame_.IsOk() && frame_.GetWidth() == width && frame_.GetHeight() == height && pixels == framePixels_) {
        wxClientDC(this).DrawBitmap(frame_, 0, 0);
        return;
    }
    if (!frame_.IsOk() || frame_.GetWidth() != width || frame_.GetHeight() != height)
        frame_ = wxBitmap(width, height, 24);
    wxNativePixelData data(frame_);
    if (!data)
        return;
    // Recorded only once the bitmap's pixels can be reached, so a failed conversion is not
    // mistaken later for a frame already converted.
    framePixels_ = pixels;
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < height; ++y) {
        wxNativePixelData::Iterator out = row;
        // Rows start Pitch bytes apart, which need not equal width * 2.
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * frame.Pitch();
        for (int x = 0; x < width; ++x, ++out) {
            std::uint16_t p;
            // Copying the bytes avoids reading a 16-bit value through a byte pointer. A pixel of
            // 0xF800 splits into 31, 0, 0 and comes out as 255, 0, 0.
            std::memcpy(&p, in + x * 2, 2);
            out.Red() = kWidened[0][p >> 11];
            out.Green() = kWidened[1][(p >> 5) & 0x3F];
            out.Blue() = kWidened[0][p & 0x1F];
        }
        row.OffsetY(data, 1);
    }
    wxClientDC dc(this);
    dc.DrawBitmap(frame_, 0, 0);
}

// Black fills whatever the kept frame does not cover, or the whole window before the first frame
// arrives.
void BoardCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (frame_.IsOk())
        dc.DrawBitmap(frame_, 0, 0);
    // A paint renders a frame even while the program is inactive; it is drawn once the paint is
    // over, since frames reach the window outside paint handling.
    CallAfter([this] { view_.RenderScreen(true); });
}

void BoardCanvas::OnSetCursor(wxSetCursorEvent& event)
{
    event.SetCursor(view_.WantsSystemCursor() ? wxCursor(wxCURSOR_ARROW) : wxCursor(wxCURSOR_BLANK));
}

} // namespace puzzle
