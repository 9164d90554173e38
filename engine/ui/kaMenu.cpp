/*
 * Runs a 2D screen made of two object layers with a linked chain of gadgets between them.
 * ParseText or the screen's own code fills the layers and the chain; after that, activation,
 * update, drawing and saving walk all three. Update ends by drawing, so one call gives one
 * complete picture. A dialog can take over the cursor by clearing drawCursor.
 */
#include "engine/ui/kaMenu.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/input/Mouse.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/TextBox.h"

#include <string>

namespace engine {
namespace {

// Items that are not an Element are passed over.
void DrawAll(kaListSL& list)
{
    list.ForEach([](Object* item) {
        if (auto* element = dynamic_cast<Element*>(item))
            element->Draw(nullptr);
    });
}

// Reads past a block whose "{" comes next, nested blocks included.
void SkipBlock(File& file)
{
    std::string token;
    // Counts open braces: "{ A { B } }" goes 1, 2, 1, 0 and stops at the last one. The end of the
    // file stops it as well.
    int depth = 0;
    while (file.ReadToken(token, true)) {
        if (token.starts_with('{'))
            ++depth;
        else if (token.starts_with('}') && --depth <= 0)
            return;
    }
}

} // namespace

kaMenu::kaMenu(const char* name)
    : Menu(name)
{
}

kaMenu::~kaMenu()
{
    // Runs while gadgets and layers still exist, as it calls into all of them.
    kaMenu::Deactivate();
    DeleteGadgets();
}

bool kaMenu::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kAnsweredClassId || Menu::IsKindOf(id);
}

ClassId kaMenu::GetClassId() const
{
    return kAnsweredClassId;
}

void kaMenu::DeleteGadgets()
{
    for (Gadget* g = gadgets_; g;) {
        // The link is read first, because it is gone once the gadget is deleted.
        Gadget* next = g->Next();
        delete g;
        g = next;
    }
    gadgets_ = nullptr;
}

void kaMenu::AddGadget(Gadget* gadget)
{
    // The newest gadget becomes the head, so it is updated and drawn first, and gadgets added
    // earlier are drawn over it.
    gadgets_ = gadget->LinkBefore(gadgets_);
}

void kaMenu::ParseText(File& file)
{
    static constexpr const char* kWords[] = { kBackdropWord, kForedropWord, kGadgetWord, kFontWord, nullptr };
    enum { kBackdrop, kForedrop, kGadget };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index == kBackdrop || index == kForedrop) {
            std::string name;
            file.ReadToken(name, true);
            auto* object = new Object2D();
            object->ParseText(file);
            object->SetName(name.c_str());
            (index == kBackdrop ? backdrops_ : foredrops_).Append(object);
        } else if (index == kGadget) {
            ParseGadget(file);
        }
    }
}

void kaMenu::ParseGadget(File& file)
{
    std::string kind;
    std::string name;
    if (!file.ReadToken(kind, true) || !file.ReadToken(name, true))
        return;
    Gadget* gadget = nullptr;
    if (kind == kButtonKind) {
        gadget = Button::ConstructFromFile(file);
    } else if (kind == kTextBoxKind) {
        gadget = TextBox::ConstructFromFile(file);
    } else {
        // Without this, the words of the unknown gadget's block would be read by the loop in
        // ParseText as the screen's own.
        SkipBlock(file);
        return;
    }
    gadget->SetName(name.c_str());
    AddGadget(gadget);
}

void kaMenu::Load(BinaryFile& file)
{
    backdrops_.Load(file);
    foredrops_.Load(file);
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Load(file);
}

// Writes in the order in which Load reads. No gadget count or kind is written here, so Load needs
// the same gadgets already chained in the same order.
void kaMenu::Save(BinaryFile& file)
{
    backdrops_.Save(file);
    foredrops_.Save(file);
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Save(file);
}

void kaMenu::Activate()
{
    backdrops_.ActivateAll();
    foredrops_.ActivateAll();
    if (Cursor* cursor = ShownCursor()) {
        cursor->Activate();
        cursor->SetVisible(true);
    }
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Activate();
}

// The cursor that Activate made visible is left as it is.
void kaMenu::Deactivate()
{
    backdrops_.DeactivateAll();
    foredrops_.DeactivateAll();
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Deactivate();
    Menu::Deactivate();
}

void kaMenu::Update()
{
    backdrops_.UpdateAll();
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Update();
    foredrops_.UpdateAll();
    if (Cursor* cursor = ShownCursor())
        cursor->Update();
    // A virtual call, so a screen that overrides Render is drawn by its own version.
    Render();
}

void kaMenu::Render()
{
    if (HasError())
        return;
    DrawAll(backdrops_);
    for (Gadget* g = gadgets_; g; g = g->Next())
        g->Render();
    DrawAll(foredrops_);
    // drawCursor stops only the drawing; Update still updates the cursor while a dialog shows it.
    if (Cursor* cursor = ShownCursor(); cursor && drawCursor)
        cursor->Render();
}

} // namespace engine
