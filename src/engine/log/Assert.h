#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// Reports a broken invariant as one line on stderr ("[assert] message (file:line)") and aborts, so a
// fault stops where it happens instead of as a crash somewhere later.
[[noreturn]] void AssertionFailed(std::string_view message, const char* file, int line);

// The name of a type as written in code ("dice::Board"), for messages.
std::string DemangledName(const std::type_info& type);
template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace engine

// Checks an invariant in debug builds; the message (any string expression) is built only on failure.
// Release builds compile the check away.
#ifdef NDEBUG
#define DICE_ASSERT(condition, message) static_cast<void>(0)
#else
#define DICE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertionFailed((message), __FILE__, __LINE__))
#endif
