#pragma once

#include "engine/core/Recipient.h"

namespace engine {

// A screen or game mode. It answers the id of kaMenu from GetClassId and its own id from
// IsKindOf. Activate enters it (empty here), Deactivate leaves DeviceList, Update runs it each
// frame and Render draws it.
class Menu : public Recipient {
public:
    static constexpr ClassId kClassId = 0x20E1;
    static constexpr ClassId kAnsweredClassId = 0x20E3;

    explicit Menu(const char* name)
        : Recipient(name)
    {
    }
    // Leaves DeviceList before the resource teardown, so a deleted screen is never ticked.
    ~Menu() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Activate() override;
    void Deactivate() override;
    // Activates the screen again.
    void Restart() override;
    virtual void Render();
};

// The screen whose Update the main loop calls, and the one that becomes current at the start of
// the next frame.
extern Menu* CurrentScreen;
extern Menu* PendingScreen;

// The screen switch: the running screen's Deactivate, then the screen of ScreenList with that
// name (case ignored) becomes pending and is activated. No name, or one that no screen answers,
// changes nothing (the running screen stays, active) and answers false.
bool SwitchToScreen(Menu* from, const char* name);

} // namespace engine
