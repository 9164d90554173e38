#pragma once

#include "engine/core/Menu.h"
#include "engine/core/kaListSL.h"

namespace engine {

class Gadget;

// The engine's 2D screen: a backdrop layer of 2D objects, a chain of gadgets, a foredrop layer
// drawn over the gadgets, and the mouse cursor above them all. Screens build their layers in code
// or read them from a text block ("BACKDROP", "FOREDROP", "GADGET BUTTON|TEXTBOX").
class kaMenu : public Menu {
public:
    static constexpr const char* kBackdropWord = "BACKDROP";
    static constexpr const char* kForedropWord = "FOREDROP";
    static constexpr const char* kGadgetWord = "GADGET";
    static constexpr const char* kFontWord = "FONT";
    static constexpr const char* kButtonKind = "BUTTON";
    static constexpr const char* kTextBoxKind = "TEXTBOX";

    explicit kaMenu(const char* name);
    // Deactivates the screen and deletes its gadgets and both layers' objects.
    ~kaMenu() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The text definition up to its "}". A gadget of an unknown kind is skipped with its block.
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // Activates both layers, shows the current cursor and activates the gadgets.
    void Activate() override;
    void Deactivate() override;
    void Restart() override { Activate(); }
    void Suspend() override { Deactivate(); }
    // Backdrops, gadgets, foredrops and the cursor update; then the screen draws itself.
    void Update() override;
    // Nothing while the error word is set; else backdrops, gadgets, foredrops and the cursor.
    void Render() override;

    // Puts the gadget in front of the chain; the screen owns it.
    void AddGadget(Gadget* gadget);
    Gadget* Gadgets() const { return gadgets_; }
    kaListSL& Backdrops() { return backdrops_; }
    kaListSL& Foredrops() { return foredrops_; }

    // Cleared while a dialog draws the cursor.
    bool drawCursor = true;

private:
    void ParseGadget(File& file);
    void DeleteGadgets();

    kaListSL backdrops_ { true };
    kaListSL foredrops_ { true };
    Gadget* gadgets_ = nullptr;
};

} // namespace engine
