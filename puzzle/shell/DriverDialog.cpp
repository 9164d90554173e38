/*
 * Lets the user pick a driver, one of its devices and a full-screen size, in three lists that
 * depend on each other from left to right. A choice of driver refills the devices, and a choice of
 * device selects the mode stored on it. Rows stand in the order of the framework's vectors and of
 * kModes, so a row number serves directly as an index. The framework is changed in
 * TransferDataFromWindow alone, which OK runs and Cancel does not.
 */
#include "puzzle/shell/DriverDialog.h"

#include <array>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace puzzle {

namespace {

// The full-screen sizes offered.
constexpr std::array<DisplayMode, 3> kModes = { { { 640, 480 }, { 800, 600 }, { 1024, 768 } } };

} // namespace

DriverDialog::DriverDialog(wxWindow* parent, DisplayFramework& framework, bool windowed)
    : wxDialog(parent, wxID_ANY, "Change display mode")
    , framework_(framework)
{
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // Takes the list pointer by reference, so each call also sets the member it is given. The
    // equal stretch factors share the width among the three columns.
    const auto column = [&](const char* title, wxListBox*& list) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(new wxStaticText(this, wxID_ANY, title), 0, wxBOTTOM, 4);
        list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(180, 110));
        box->Add(list, 1, wxEXPAND);
        lists->Add(box, 1, wxALL | wxEXPAND, 6);
    };
    column("Driver", drivers_);
    column("Device", devices_);
    column("Full-screen mode", modes_);
    windowed_ = new wxCheckBox(this, wxID_ANY, "Run in a window");
    windowed_->SetValue(windowed);

    for (const DisplayDriver& driver : framework_.Drivers())
        drivers_->Append(wxString::FromUTF8(driver.name));
    // The selected driver is found by its address, not its name, so two drivers of the same name
    // are still told apart.
    for (std::size_t d = 0; d < framework_.Drivers().size(); ++d)
        if (&framework_.Drivers()[d] == framework_.SelectedDriver())
            drivers_->SetSelection(static_cast<int>(d));
    FillDevices();
    drivers_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillDevices(); });
    devices_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillModes(); });

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND);
    top->Add(windowed_, 0, wxALL, 6);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 6);
    SetSizerAndFit(top);
    CentreOnParent();
}

void DriverDialog::FillDevices()
{
    devices_->Clear();
    const int driver = drivers_->GetSelection();
    // With no driver chosen the device list stays empty, and TransferDataFromWindow then refuses
    // OK.
    if (driver == wxNOT_FOUND)
        return;
    for (const DisplayDevice& device : framework_.Drivers()[driver].devices)
        devices_->Append(wxString::FromUTF8(device.name));
    // The first device is the default. It gives way below when the framework's selected device
    // belongs to the driver shown; for another driver no address matches and row 0 stays.
    devices_->SetSelection(0);
    if (const DisplayDevice* selected = framework_.SelectedDevice())
        for (std::size_t v = 0; v < framework_.Drivers()[driver].devices.size(); ++v)
            if (&framework_.Drivers()[driver].devices[v] == selected)
                devices_->SetSelection(static_cast<int>(v));
    // Setting a selection from code sends no wxEVT_LISTBOX, so the modes have to be refreshed by
    // hand.
    FillModes();
}

void DriverDialog::FillModes()
{
    modes_->Clear();
    for (const DisplayMode& mode : kModes)
        modes_->Append(wxString::Format("%u x %u", mode.width, mode.height));
    // Row 0 stands unless the device's mode is one of the three: 1024 x 768 moves the selection to
    // row 2.
    modes_->SetSelection(0);
    const int driver = drivers_->GetSelection();
    const int device = devices_->GetSelection();
    if (driver == wxNOT_FOUND || device == wxNOT_FOUND)
        return;
    const DisplayMode current = framework_.Drivers()[driver].devices[device].mode;
    for (std::size_t m = 0; m < kModes.size(); ++m)
        if (kModes[m] == current)
            modes_->SetSelection(static_cast<int>(m));
}

bool DriverDialog::TransferDataFromWindow()
{
    const int driver = drivers_->GetSelection();
    const int device = devices_->GetSelection();
    const int mode = modes_->GetSelection();
    // False keeps the dialog open, with nothing stored yet.
    if (driver == wxNOT_FOUND || device == wxNOT_FOUND)
        return false;
    // Select comes first, because SelectedDevice then returns the device just chosen and the
    // settings below are written to that one.
    framework_.Select(static_cast<std::size_t>(driver), static_cast<std::size_t>(device));
    DisplayDevice* chosen = framework_.SelectedDevice();
    chosen->windowed = windowed_->GetValue();
    if (mode != wxNOT_FOUND)
        chosen->mode = kModes[static_cast<std::size_t>(mode)];
    return true;
}

} // namespace puzzle
