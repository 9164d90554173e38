#pragma once

#include "engine/ui/gadget/GadgetMgr.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Font;
class Object2D;
class TextBox;
class kaMenu;

// A message box over a screen: a backdrop picture, a title centred at its top, a message
// word-wrapped into lines of text boxes ("MESSAGELINE") and an OK button. Done tells the owner
// that the user has confirmed.
class kaMessageDialog : public GadgetMgr {
public:
    static constexpr ClassId kClassId = 0x2211;
    static constexpr const char* kLineName = "MESSAGELINE";
    static constexpr const char* kTitleName = "TitleBox";
    static constexpr std::uint32_t kDefaultSpacing = 5;

    explicit kaMessageDialog(kaMenu* owner);
    ~kaMessageDialog() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void Render() override;

    void SetTitle(std::string_view text);
    // Keeps the message and lays the dialog out again.
    void SetText(std::string_view text);
    // Places the backdrop's corner at (x, y), the OK button centred at its bottom and the title
    // and lines with them; nothing without an active backdrop.
    void MoveTo(std::int32_t x, std::int32_t y);
    // Builds the title's place and the message lines once every piece is there and the backdrop
    // is active.
    void Layout();

    // Takes ownership.
    void SetBackdrop(Object2D* backdrop);
    void SetOkButton(Gadget2D* button);

    const std::optional<std::string>& Message() const { return message_; }
    TextBox* TitleBox() const { return titleBox_; }
    Object2D* Backdrop() const { return backdrop_; }
    Gadget2D* OkButton() const { return okButton_; }
    bool IsDone() const { return done_; }
    bool IsLaidOut() const { return laidOut_; }

    Font* messageFont = nullptr;
    Font* titleFont = nullptr;
    std::uint32_t spacing = kDefaultSpacing;

private:
    void AddLine(std::string_view text, std::int32_t x, std::int32_t y);

    kaMenu* owner_;
    Object2D* backdrop_ = nullptr;
    Gadget2D* okButton_ = nullptr;
    std::optional<std::string> title_;
    TextBox* titleBox_ = nullptr;
    std::optional<std::string> message_;
    bool done_ = false;
    bool laidOut_ = false;
};

// The message with every run of blanks and tabs folded to one blank.
std::string FoldBlanks(std::string_view text);
// The message cut into lines of at most `width` characters: at a line feed, else at the line's
// last blank (which is dropped), else before the character that does not fit. No lines for a
// width of 0.
std::vector<std::string> WrapLines(std::string_view text, std::uint32_t width);

} // namespace engine
