// The item object of a caller that the Voyager reader fills member by member
// (CopyItemObject): each member is named as the caller's item class names it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace quillmark {

// A member's value: a number, a text or a Boolean.
using ItemMemberValue = std::variant<double, std::string, bool>;

class ItemObject {
public:
    virtual ~ItemObject() = default;
    // Sets the member of that name; false when the object has no such member or
    // refuses the value.
    virtual bool SetMember(std::string_view name, const ItemMemberValue& value) = 0;
};

}  // namespace quillmark
