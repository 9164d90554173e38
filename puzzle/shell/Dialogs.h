#pragma once

#include "puzzle/store/HighScoreTable.h"

#include <vector>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace puzzle {

// The dialogs are laid out in dialog units of the 8-point dialog font, as the program's were.
class AboutDialog final : public wxDialog {
public:
    AboutDialog(wxWindow* parent, const wxBitmap& icon);
    // The lines of the keyboard help that are cut (none when laid out as meant), for diagnostics.
    int CutKeyLines() const;

private:
    std::vector<wxStaticText*> keys_;
};

// The ten best scores in a disabled report list: place, player, score.
class HighScoresDialog final : public wxDialog {
public:
    HighScoresDialog(wxWindow* parent, const HighScoreTable& table);
    wxListCtrl* List() const { return list_; }

private:
    wxListCtrl* list_;
};

// Asks for the name of a new high score: at most 20 characters.
class NameDialog final : public wxDialog {
public:
    static constexpr int kMaxNameLength = 20;
    explicit NameDialog(wxWindow* parent);
    // What was typed; empty when nothing was, or the dialog was closed with Escape.
    wxString Name() const;

private:
    wxTextCtrl* edit_;
};

} // namespace puzzle
