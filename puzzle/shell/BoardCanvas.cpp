#include "puzzle/shell/BoardCanvas.h"

#include "puzzle/view/BoardView.h"

#include <cstring>
#include <wx/dcclient.h>
#include <wx/image.h>

namespace puzzle {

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
    const int width = static_cast<int>(frame.Width());
    const int height = static_cast<int>(frame.Height());
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    const auto& pixels = frame.Pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint16_t p;
            std::memcpy(&p, pixels.data() + static_cast<std::size_t>(y) * frame.Pitch() + x * 2, 2);
            unsigned char* out = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            out[0] = static_cast<unsigned char>((p >> 11) * 255 / 31);
            out[1] = static_cast<unsigned char>(((p >> 5) & 0x3F) * 255 / 63);
            out[2] = static_cast<unsigned char>((p & 0x1F) * 255 / 31);
        }
    frame_ = wxBitmap(image);
    wxClientDC dc(this);
    dc.DrawBitmap(frame_, 0, 0);
}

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
