#include "puzzle/shell/Dialogs.h"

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

void Text(wxWindow* dialog, const char* text, int x, int y, int w, int h, long style = 0)
{
    new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8(text), At(dialog, x, y), Sized(dialog, w, h), style);
}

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
    Text(this, "Lumo 3D Version 1.1", 40, 3, 119, 8, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    Text(this, "A gem puzzle in three dimensions", 40, 13, 119, 8, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    new wxStaticBox(this, wxID_ANY, "How to Play", At(this, 5, 65), Sized(this, 190, 40));
    Text(this,
        "Set five or more gems in a row horizontally, vertically or diagobally to make them disappear. Select a gem "
        "and click on a cell where you want it to go.",
        10, 75, 180, 25);
    new wxStaticBox(this, wxID_ANY, "Keyboard Help", At(this, 5, 105), Sized(this, 190, 40));
    Text(this, "F1 - Help", 10, 115, 90, 8);
    Text(this, "F2 - New Game", 10, 125, 90, 8);
    Text(this, "F3 - Music On/Off", 10, 135, 90, 8);
    Text(this, "F4 - Toggle Perspective", 100, 115, 90, 8);
    Text(this, "F5 - View Top Scores", 100, 125, 90, 8);
    Text(this, "F6 - Toggle Full Screen Mode", 100, 135, 90, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK", At(this, 75, 150), Sized(this, 50, 14));
    ok->SetDefault();
    Finish(this, 199, 167);
}

HighScoresDialog::HighScoresDialog(wxWindow* parent, const HighScoreTable& table)
    : wxDialog(parent, wxID_ANY, "Top Ten High Scores", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU)
{
    list_ = new wxListCtrl(
        this, 1001, At(this, 5, 5), Sized(this, 170, 100), wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE);
    const int w = list_->GetClientSize().GetWidth();
    list_->InsertColumn(0, "Place", wxLIST_FORMAT_LEFT, w / 4 - 10);
    list_->InsertColumn(1, "Player", wxLIST_FORMAT_LEFT, w / 2);
    list_->InsertColumn(2, "Score", wxLIST_FORMAT_LEFT, w / 4);
    long row = 0;
    for (const HighScoreEntry& entry : table.Entries()) {
        list_->InsertItem(row, wxString::Format("%i", static_cast<int>(row + 1)));
        list_->SetItem(row, 1, wxString::FromUTF8(entry.name));
        list_->SetItem(row, 2, wxString::Format("%i", entry.score));
        ++row;
    }
    list_->Disable();
    auto* close = new wxButton(this, wxID_OK, "Close", At(this, 65, 110), Sized(this, 50, 14));
    close->SetDefault();
    SetEscapeId(wxID_OK);
    Finish(this, 179, 130);
}

NameDialog::NameDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "High Score!", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU)
{
    Text(this, "Enter Your Name", 5, 5, 52, 8);
    edit_ = new wxTextCtrl(this, 1002, "", At(this, 5, 15), Sized(this, 120, 14), wxBORDER_SIMPLE);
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
