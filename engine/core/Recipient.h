#pragma once

#include "engine/core/Element.h"

namespace engine {

class MessageRecord;

// The base of everything that receives input events: screens, gadgets, scenes, movies.
class Recipient : public Element {
public:
    static constexpr ClassId kClassId = 0x2009;

    using Element::Element;
    Recipient() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File& file) override;

    // False when the event was not handled.
    virtual bool HandleEvent(MessageRecord* event);
};

} // namespace engine
