/*
 * Builds the program's three modal dialogs at fixed places given in dialog units, which At and
 * Sized turn into pixels for the dialog's font. The controls are made with new and belong to the
 * dialog, which deletes them with itself, so the member pointers never own anything. The About box
 * measures its keyboard help and sizes itself around it, while the other two call Finish with a
 * fixed client size. NameDialog keeps its edit field so that the caller can read the name once the
 * modal loop has ended.
 */
#include "puzzle/shell/Dialogs.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace puzzle {

namespace {

// A point or size in dialog units, in this dialog's pixels.
wxPoint At(wxWindow* dialog, int x, int y)
{
    return dialog->ConvertDialogToPixels(wxPoint(x, y));
}

wxSize Sized(wxWindow* dialog, int w, int h)
{
    return dialog->ConvertDialogToPixels(wxSize(w, h));
}

// The text must be UTF-8. The label is placed once and no pointer is kept, so it cannot be changed
// later.
void Text(wxWindow* dialog, const char* text, int x, int y, int w, int h, long style = 0)
{
    new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8(text), At(dialog, x, y), Sized(dialog, w, h), style);
}

// Called last in a constructor: centring uses the dialog's size, so the client size has to be set
// first.
void Finish(wxDialog* dialog, int width, int height)
{
    dialog->SetClientSize(Sized(dialog, width, height));
    dialog->CentreOnParent();
}

} // namespace

AboutDialog::AboutDialog(wxWindow* parent, const wxBitmap& icon)
    : wxDialog(parent, wxID_ANY, "About Lumo", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU)
{
    if (icon.IsOk()) {
        new wxStaticBitmap(this, wxID_ANY, icon, At(this, 10, 5));
        new wxStaticBitmap(this, wxID_ANY, icon, At(this, 170, 5));
    }
    // The 119 units from 40 end at 159, between the pictures at 10 and 170. Without
    // wxST_NO_AUTORESIZE the label could shrink to its text and the centring would have no room to
    // work in.
    Text(this, "Lumo 3D Version 1.1", 40, 3, 119, 8, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    Text(this, "A gem puzzle in three dimensions", 40, 13, 119, 8, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    new wxStaticBox(this, wxID_ANY, "How to Play", At(this, 5, 65), Sized(this, 190, 40));
    Text(this,
        "Set five or more gems in a row horizontally, vertically or diagobally to make them disappear. Select a gem "
        "and click on a cell where you want it to go.",
        10, 75, 180, 25);
    // The keyboard help in two columns, each as wide as its longest line and each line as tall as
    // the font needs, so that no line is cut whatever the font; the box and the dialog grow to fit.
    static constexpr const char* kKeys[2][3] = {
        { "F1 - Help", "F2 - New Game", "F3 - Music On/Off" },
        { "F4 - Toggle Perspective", "F5 - View Top Scores", "F6 - Toggle Full Screen Mode" },
    };
    const wxPoint box = At(this, 5, 105);
    const wxPoint first = At(this, 10, 115);
    const int gap = Sized(this, 10, 0).GetWidth();
    int x = first.x;
    int bottom = first.y;
    for (const auto& column : kKeys) {
        // x, y and bottom are in pixels from here on, since the measured label sizes are. At one
        // pixel to the unit, a first column 60 wide gives max(10 + 60 + 10, 100) = 100 for the
        // second.
        int widest = 0;
        int y = first.y;
        for (const char* line : column) {
            auto* text = new wxStaticText(this, wxID_ANY, line, wxPoint(x, y));
            const wxSize best = text->GetBestSize();
            text->SetSize(best);
            keys_.push_back(text);
            widest = std::max(widest, best.GetWidth());
            // A line takes at least 10 units, and more when the font is taller, so lines cannot
            // overlap.
            y += std::max(best.GetHeight(), Sized(this, 0, 10).GetHeight());
        }
        // The second column starts where it always did, or further right when the first needs it.
        x = std::max(x + widest + gap, At(this, 100, 0).x);
        bottom = std::max(bottom, y);
    }
    // After the loop x lies one gap past the last column, and half of that gap stays as the right
    // margin. At one pixel to the unit, a second column 95 wide leaves x at 205, so the box is
    // max(205 - 5 - 5, 190) = 195 wide.
    const wxSize boxSize(
        std::max(x - gap / 2 - box.x, Sized(this, 190, 0).GetWidth()), bottom - box.y + Sized(this, 0, 4).GetHeight());
    new wxStaticBox(this, wxID_ANY, "Keyboard Help", box, boxSize);
    const wxSize button = Sized(this, 50, 14);
    // The 22 units below the box hold the button: 5 above it, 14 for its height and 3 beneath.
    const wxSize client(box.x + boxSize.GetWidth() + Sized(this, 4, 0).GetWidth(),
        box.y + boxSize.GetHeight() + Sized(this, 0, 22).GetHeight());
    auto* ok = new wxButton(this, wxID_OK, "OK",
        wxPoint(
            (client.GetWidth() - button.GetWidth()) / 2, box.y + boxSize.GetHeight() + Sized(this, 0, 5).GetHeight()),
        button);
    ok->SetDefault();
    SetClientSize(client);
    CentreOnParent();
}

int AboutDialog::CutKeyLines() const
{
    const wxSize client = GetClientSize();
    int cut = 0;
    for (const wxStaticText* text : keys_) {
        const wxRect place = text->GetRect();
        const wxSize best = text->GetBestSize();
        // GetRight and GetBottom give the last pixel inside the label, so in a client 300 wide a
        // right edge of 299 still fits and 300 counts as cut.
        if (place.width < best.GetWidth() || place.height < best.GetHeight() || place.GetRight() >= client.GetWidth()
            || place.GetBottom() >= client.GetHeight())
            ++cut;
    }
    return cut;
}

HighScoresDialog::HighScoresDialog(wxWindow* parent, const HighScoreTable& table)
    : wxDialog(parent, wxID_ANY, "Top Ten High Scores", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU)
{
    list_ = new wxListCtrl(
        this, 1001, At(this, 5, 5), Sized(this, 170, 100), wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE);
    const int w = list_->GetClientSize().GetWidth();
    // The columns add up to about 10 pixels less than the list's inner width: 340 gives 75, 170
    // and 85, 330 in all.
    list_->InsertColumn(0, "Place", wxLIST_FORMAT_LEFT, w / 4 - 10);
    list_->InsertColumn(1, "Player", wxLIST_FORMAT_LEFT, w / 2);
    list_->InsertColumn(2, "Score", wxLIST_FORMAT_LEFT, w / 4);
    long row = 0;
    for (const HighScoreEntry& entry : table.Entries()) {
        // InsertItem creates the row and fills its first column; SetItem needs the row to exist.
        // Places count from 1 in the table's own order.
        list_->InsertItem(row, wxString::Format("%i", static_cast<int>(row + 1)));
        list_->SetItem(row, 1, wxString::FromUTF8(entry.name));
        list_->SetItem(row, 2, wxString::Format("%i", entry.score));
        ++row;
    }
    list_->Disable();
    auto* close = new wxButton(this, wxID_OK, "Close", At(this, 65, 110), Sized(this, 50, 14));
    close->SetDefault();
    // There is no Cancel button, so Escape is made to act as Close.
    SetEscapeId(wxID_OK);
    Finish(this, 179, 130);
}

NameDialog::NameDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "High Score!", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU)
{
    Text(this, "Enter Your Name", 5, 5, 52, 8);
    edit_ = new wxTextCtrl(this, 1002, "", At(this, 5, 15), Sized(this, 120, 14), wxBORDER_SIMPLE);
    // Limits what can be typed; Name() cuts to the same length when it reads the field.
    edit_->SetMaxLength(kMaxNameLength);
    auto* ok = new wxButton(this, wxID_OK, "OK", At(this, 40, 35), Sized(this, 50, 14));
    ok->SetDefault();
    Finish(this, 129, 55);
}

wxString NameDialog::Name() const
{
    return GetReturnCode() == wxID_OK ? edit_->GetValue().Left(kMaxNameLength) : wxString();
}

} // namespace puzzle
