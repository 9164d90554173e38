// Lumo: the gem puzzle's program. It runs from its own folder's data: the pictures and gem
// models in LUMO, the saved game "Lumo.sav" beside the program, the music "Lumo.sgp" from the
// current folder, and its settings in the user's registry store.

#include "platform/Backend.h"
#include "platform/Environment.h"
#include "platform/process/ModulePath.h"
#include "puzzle/shell/MainFrame.h"

#include <cstdio>
#include <wx/app.h>
#include <wx/image.h>

namespace puzzle {

class LumoApp final : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        platform_ = platform::CreatePlatform(platform::Environment::FromProcess());
        if (!platform_) {
            std::fprintf(stderr, "Lumo: the platform could not start\n");
            return false;
        }
        frame_ = new MainFrame(*platform_, platform::ModuleFolder());
        Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
            if (frame_ && frame_->OnIdleTime())
                e.RequestMore();
        });
        Bind(wxEVT_ACTIVATE_APP, [this](wxActivateEvent& e) {
            if (frame_)
                frame_->SetActive(e.GetActive());
            e.Skip();
        });
        frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == frame_)
                frame_ = nullptr;
            e.Skip();
        });
        return frame_->Start();
    }

private:
    std::unique_ptr<platform::Platform> platform_;
    MainFrame* frame_ = nullptr;
};

} // namespace puzzle

wxIMPLEMENT_APP(puzzle::LumoApp);
