#pragma once

#include "puzzle/display/DisplayFramework.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxListBox;

namespace puzzle {

// Chooses the display: driver, device, full-screen mode and whether to run in a window. OK
// selects the driver and device in the framework and stores the choices on the device.
class DriverDialog final : public wxDialog {
public:
    DriverDialog(wxWindow* parent, DisplayFramework& framework, bool windowed);
    bool TransferDataFromWindow() override;

private:
    void FillDevices();
    void FillModes();

    DisplayFramework& framework_;
    wxListBox* drivers_;
    wxListBox* devices_;
    wxListBox* modes_;
    wxCheckBox* windowed_;
};

} // namespace puzzle
