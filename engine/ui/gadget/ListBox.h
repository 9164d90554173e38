#pragma once

#include "engine/ui/gadget/GadgetMgr.h"

#include <string_view>

namespace engine {

class Slider;
class Sprite2D;
class TextBox;

// A list of text-box items showing a window of its rows, with one selected item and a marker
// sprite beside it. It scrolls by the page keys (Page Up towards the first item, Page Down towards
// the last) or by an attached scroll bar, and selects an item on click.
class ListBox : public GadgetMgr {
public:
    static constexpr ClassId kClassId = 0x2208;
    static constexpr std::uint32_t kDefaultVisibleRows = 10;
    // The first row lies this many pixels below the item rectangle's top.
    static constexpr std::int32_t kFirstRowDrop = 3;

    ListBox() = default;
    // Deletes the scroll bar and the marker, then the items.
    ~ListBox() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Selects the first item (when there is one); the scroll bar and the marker come along.
    void Activate() override;
    // Forgets the selection.
    void Deactivate() override;
    void Update() override;
    void Render() override;
    InclusiveRect GetRect() const override { return itemRect_; }
    // Moves the rows (MoveRect).
    void SetPosition(std::int32_t x, std::int32_t y) override { MoveRect(x, y); }
    // Text boxes only.
    std::uint32_t AddGadget(Gadget* item) override;
    std::uint32_t AddGadgetFirst(Gadget* item) override;
    void RemoveGadget(Gadget* item) override;
    void DeleteGadgets() override;

    virtual void SetRect(const InclusiveRect& rect);
    // Moves the item rectangle's corner to (x, y), keeping its size.
    virtual void MoveRect(std::int32_t x, std::int32_t y);

    // Selects the item; `force` makes it the bottom row even when it is already visible.
    void SelectItem(TextBox* item, bool force);
    void SelectIndex(std::uint32_t index, bool force);
    void SelectByName(std::string_view text, bool force);
    std::uint32_t GetSelectedIndex() const;
    // The selected item's text, or null.
    const char* GetSelectedData() const;
    TextBox* GetSelected() const { return selected_; }
    // Takes ownership of the slider and makes it follow the list.
    void AttachScrollbar(Slider* slider);
    // Takes ownership of the sprite.
    void SetMarker(Sprite2D* marker);
    void PageUp();
    void PageDown();
    // Enables and places the visible rows, disables the others, places the scroll bar and the marker.
    void Layout();

    std::uint32_t FirstVisible() const { return firstVisible_; }
    Slider* Scrollbar() const { return scrollbar_; }
    Sprite2D* Marker() const { return marker_; }

    std::uint32_t visibleRows = kDefaultVisibleRows;
    std::uint32_t rowHeight = 0;

private:
    // The scroll bar's range for the count of items (maximum at least 1).
    void SetScrollRange();
    // Gives the scroll bar the first visible row as its value, and remembers what it shows.
    void SyncScrollbar();
    void PlaceMarker();
    bool RowVisible(std::uint32_t index) const;

    Slider* scrollbar_ = nullptr;
    Sprite2D* marker_ = nullptr;
    TextBox* selected_ = nullptr;
    std::uint32_t firstVisible_ = 0;
    // The scroll bar's value as the list last set it: another value is the user's doing.
    std::int32_t shownScrollValue_ = 0;
    InclusiveRect itemRect_;
};

} // namespace engine
