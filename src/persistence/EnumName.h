#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dice {

// Enumerations cross storage, button bindings and ad requests by member name. Each such enum has
// members numbered 0..N-1 and specialises EnumMembers with their names in value order.
template <class E>
struct EnumMembers;

template <class E>
std::string_view MemberName(E value) {
    const auto& names = EnumMembers<E>::names;
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : std::string_view{};
}

// The member with exactly this name (case-sensitive), or nothing.
template <class E>
std::optional<E> TryParseMember(std::string_view name) {
    const auto& names = EnumMembers<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// A name that is not a member is a programming error of the caller.
template <class E>
E ParseMember(std::string_view name) {
    if (auto member = TryParseMember<E>(name)) return *member;
    throw std::invalid_argument("\"" + std::string(name) + "\" is not a member of " +
                                std::string(EnumMembers<E>::typeName));
}

}  // namespace dice
