/*
 * Translates a request for a message box into wxWidgets style flags, runs the modal dialog and
 * translates the pressed button back into the platform's answer.
 */
#include "puzzle/shell/WxMessageBox.h"

#include <wx/msgdlg.h>

namespace puzzle {

platform::MessageAnswer WxMessageBox::Show(
    const std::string& title, const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon)
{
    long style = 0;
    switch (buttons) {
    case platform::MessageButtons::OkCancel:
        style = wxOK | wxCANCEL;
        break;
    case platform::MessageButtons::YesNo:
        style = wxYES_NO;
        break;
    case platform::MessageButtons::YesNoCancel:
        style = wxYES_NO | wxCANCEL;
        break;
    // Button sets not named above get a lone OK button, so the box can still be dismissed.
    default:
        style = wxOK;
        break;
    }
    switch (icon) {
    case platform::MessageIcon::Stop:
        style |= wxICON_ERROR;
        break;
    case platform::MessageIcon::Exclamation:
        style |= wxICON_WARNING;
        break;
    case platform::MessageIcon::Question:
        style |= wxICON_QUESTION;
        break;
    case platform::MessageIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    // Both strings are converted from UTF-8, and wxMessageBox takes the text before the title, the
    // reverse of Show's own order.
    switch (wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title), style)) {
    case wxCANCEL:
        return platform::MessageAnswer::Cancel;
    case wxYES:
        return platform::MessageAnswer::Yes;
    case wxNO:
        return platform::MessageAnswer::No;
    // wxOK arrives here, as does any result not named above.
    default:
        return platform::MessageAnswer::Ok;
    }
}

} // namespace puzzle
