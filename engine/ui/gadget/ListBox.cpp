/*
 * Shows a window of visibleRows items starting at firstVisible_ and ties the selection, the scroll
 * bar and the marker to it. Layout turns the window into gadget state: rows inside are enabled and
 * placed, rows outside are rolled off and disabled. The scroll bar works in both directions:
 * SyncScrollbar writes the list's position to it, and Update takes a value other than the
 * remembered one as a scroll by the user. Items are cast to TextBox without a check, which relies
 * on the two add methods refusing everything else.
 */
#include "engine/ui/gadget/ListBox.h"

#include "engine/render/Sprite2D.h"
#include "engine/ui/gadget/GadgetInput.h"
#include "engine/ui/gadget/Slider.h"
#include "engine/ui/gadget/TextBox.h"
#include "platform/input/ScanCode.h"

namespace engine {

ListBox::~ListBox()
{
    delete scrollbar_;
    delete marker_;
}

bool ListBox::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || GadgetMgr::IsKindOf(id);
}

ClassId ListBox::GetClassId() const
{
    return kClassId;
}

void ListBox::Activate()
{
    GadgetMgr::Activate();
    if (scrollbar_)
        scrollbar_->Activate();
    if (marker_)
        marker_->Activate();
    if (Head())
        SelectItem(static_cast<TextBox*>(Head()), false);
    // SelectItem lays out only when the window moves, so the rows are placed here in any case.
    Layout();
}

void ListBox::Deactivate()
{
    GadgetMgr::Deactivate();
    if (scrollbar_)
        scrollbar_->Deactivate();
    if (marker_)
        marker_->Deactivate();
    selected_ = nullptr;
}

std::uint32_t ListBox::AddGadget(Gadget* item)
{
    if (item == nullptr || !item->IsKindOf(TextBox::kClassId))
        return Count();
    GadgetMgr::AddGadget(item);
    if (selected_ == nullptr)
        selected_ = static_cast<TextBox*>(item);
    if (scrollbar_)
        SetScrollRange();
    Layout();
    return Count();
}

std::uint32_t ListBox::AddGadgetFirst(Gadget* item)
{
    if (item == nullptr || !item->IsKindOf(TextBox::kClassId))
        return Count();
    GadgetMgr::AddGadgetFirst(item);
    if (selected_ == nullptr)
        selected_ = static_cast<TextBox*>(item);
    Layout();
    return Count();
}

void ListBox::RemoveGadget(Gadget* item)
{
    if (IndexOf(item) < 0)
        return;
    // The selection passes to the previous item, or to the next when the head is removed; removing
    // the only item leaves none.
    if (item == selected_) {
        Gadget* neighbour = item->Previous() ? item->Previous() : item->Next();
        if (neighbour)
            SelectItem(static_cast<TextBox*>(neighbour), false);
        else
            selected_ = nullptr;
    }
    GadgetMgr::RemoveGadget(item);
    Layout();
}

void ListBox::DeleteGadgets()
{
    // Cleared before the items go, because Layout below reads the selected item's rectangle to
    // place the marker.
    selected_ = nullptr;
    GadgetMgr::DeleteGadgets();
    firstVisible_ = 0;
    if (scrollbar_) {
        scrollbar_->minimum = 0;
        scrollbar_->maximum = 0;
    }
    Layout();
}

void ListBox::SetScrollRange()
{
    // Signed 64-bit arithmetic keeps a short list from wrapping: with 10 rows, 4 items give -6 and
    // so a maximum of 1, while 25 items give 15.
    const std::int64_t range = std::int64_t { Count() } - visibleRows;
    scrollbar_->minimum = 0;
    scrollbar_->maximum = range < 0 ? 1 : static_cast<std::int32_t>(range);
}

void ListBox::SyncScrollbar()
{
    if (scrollbar_ == nullptr)
        return;
    scrollbar_->value = static_cast<std::int32_t>(firstVisible_);
    // The pointer stays where the user has it: paging keys and selections move only the thumb.
    scrollbar_->ShowValue();
    shownScrollValue_ = scrollbar_->value;
}

void ListBox::AttachScrollbar(Slider* slider)
{
    // Attaching the current slider again must not delete it; null deletes the old one and leaves
    // the list without a bar.
    if (slider != scrollbar_)
        delete scrollbar_;
    scrollbar_ = slider;
    if (slider && Count() > 0) {
        slider->minimum = 0;
        slider->maximum = static_cast<std::int32_t>(std::int64_t { Count() } - visibleRows);
        SyncScrollbar();
    }
}

void ListBox::SetMarker(Sprite2D* marker)
{
    if (marker != marker_)
        delete marker_;
    marker_ = marker;
    Layout();
}

void ListBox::SetRect(const InclusiveRect& rect)
{
    itemRect_ = rect;
    Layout();
}

void ListBox::MoveRect(std::int32_t x, std::int32_t y)
{
    itemRect_ = { x, y, x + (itemRect_.right - itemRect_.left), y + (itemRect_.bottom - itemRect_.top) };
    Layout();
}

void ListBox::PageUp()
{
    // Compared first because the unsigned subtraction would wrap: with 10 rows, 25 goes to 15 and
    // 7 goes to 0.
    firstVisible_ = firstVisible_ > visibleRows ? firstVisible_ - visibleRows : 0;
    Layout();
    SyncScrollbar();
}

void ListBox::PageDown()
{
    // With 25 items and 10 rows, repeated paging starts the window at 0, 10 and then 20, where it
    // stops.
    if (std::int64_t { firstVisible_ } < std::int64_t { Count() } - visibleRows)
        firstVisible_ += visibleRows;
    Layout();
    SyncScrollbar();
}

bool ListBox::RowVisible(std::uint32_t index) const
{
    // The first test keeps the subtraction from wrapping; with firstVisible_ at 10 and 10 rows,
    // indexes 10 to 19 pass.
    return index >= firstVisible_ && index - firstVisible_ < visibleRows;
}

void ListBox::Layout()
{
    const std::int32_t x = itemRect_.left;
    std::int32_t y = itemRect_.top + kFirstRowDrop;
    std::uint32_t index = 0;
    ForEachChild([&](Gadget* item) {
        if (RowVisible(index)) {
            item->Enable();
            static_cast<TextBox*>(item)->SetPosition(x, y);
            // Only visible rows advance y, so with a top of 100 and a rowHeight of 16 they sit at
            // 103, 119, 135 and so on.
            y += static_cast<std::int32_t>(rowHeight);
        } else {
            // A row scrolled out of view loses the focus with its place.
            item->RollOff();
            item->Disable();
        }
        ++index;
    });
    if (scrollbar_)
        scrollbar_->SetPosition(itemRect_.right, itemRect_.top);
    // Comes last because it reads the selected row's new position.
    PlaceMarker();
}

void ListBox::PlaceMarker()
{
    if (marker_ == nullptr || selected_ == nullptr)
        return;
    const InclusiveRect r = selected_->GetRect();
    // The marker's width is taken off so that it ends where the item begins: item left 50 and
    // width 12 give 38.
    marker_->position = { r.left - static_cast<std::int32_t>(marker_->raster.Width()), r.top };
}

void ListBox::Update()
{
    GadgetMgr::Update();
    if (Count() <= visibleRows)
        firstVisible_ = 0;
    if (scrollbar_ && Count() > visibleRows) {
        scrollbar_->maximum = static_cast<std::int32_t>(Count() - visibleRows);
        scrollbar_->Update();
        if (scrollbar_->value != shownScrollValue_) {
            shownScrollValue_ = scrollbar_->value;
            firstVisible_ = static_cast<std::uint32_t>(scrollbar_->value);
            Layout();
            // After a scroll by the bar, item clicks and page keys are not looked at in this
            // frame.
            return;
        }
    }
    if (marker_)
        marker_->Update();
    for (Gadget* item = Head(); item; item = item->Next()) {
        if (item->IsClicked() && item != selected_) {
            if (selected_) {
                // A click left on the old item would make this loop pick it again in a later
                // frame.
                selected_->ClearClick();
                selected_->RollOff();
            }
            selected_ = static_cast<TextBox*>(item);
            PlaceMarker();
            break;
        }
    }
    if (IsHovered() || AnyHovered()) {
        if (gadgetinput::KeyPressed(platform::dik::kPrior))
            PageUp();
        else if (gadgetinput::KeyPressed(platform::dik::kNext))
            PageDown();
    }
}

void ListBox::SelectItem(TextBox* item, bool force)
{
    if (selected_) {
        selected_->ClearClick();
        selected_->RollOff();
    }
    selected_ = item;
    const std::int32_t found = IndexOf(item);
    // An item that is not in the list, null included, counts as index 0, which brings the window
    // to the top.
    const std::uint32_t index = found < 0 ? 0 : static_cast<std::uint32_t>(found);
    const std::uint32_t before = firstVisible_;
    // An item above the window becomes its top row, forced or not. One below it, or a visible one
    // when forced, becomes the bottom row: index 14 with 10 rows starts the window at 5. An index
    // under visibleRows starts it at 0.
    if (index < firstVisible_)
        firstVisible_ = index;
    else if (force || index >= firstVisible_ + visibleRows)
        firstVisible_ = index >= visibleRows ? index - visibleRows + 1 : 0;
    if (firstVisible_ != before) {
        SyncScrollbar();
        Layout();
    }
    PlaceMarker();
}

void ListBox::SelectIndex(std::uint32_t index, bool force)
{
    if (Gadget* item = At(index))
        SelectItem(static_cast<TextBox*>(item), force);
}

void ListBox::SelectByName(std::string_view text, bool force)
{
    for (Gadget* item = Head(); item; item = item->Next()) {
        const auto* box = static_cast<TextBox*>(item);
        // Matches the item's text, not its gadget name; the first match wins and items without
        // text are passed over.
        if (!box->GetText().empty() && box->GetText() == text) {
            SelectItem(static_cast<TextBox*>(item), force);
            return;
        }
    }
}

std::uint32_t ListBox::GetSelectedIndex() const
{
    const std::int32_t index = IndexOf(selected_);
    return index < 0 ? 0 : static_cast<std::uint32_t>(index);
}

const char* ListBox::GetSelectedData() const
{
    return selected_ ? selected_->GetText().c_str() : nullptr;
}

void ListBox::Render()
{
    std::uint32_t index = 0;
    // The base Render is not called, since it would draw the rows outside the window too.
    ForEachChild([&](Gadget* item) {
        if (RowVisible(index)) {
            item->Render();
            if (item == selected_ && marker_)
                marker_->Render();
        }
        ++index;
    });
    if (scrollbar_ && Count() > visibleRows)
        scrollbar_->Render();
}

} // namespace engine
