// Conversions between the UTF-16 text of the platform's interfaces and the UTF-8 of the host.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

QD_PLATFORM_API std::string ToUtf8(std::u16string_view text);
// Text up to the first zero unit (null gives the empty text).
QD_PLATFORM_API std::string ToUtf8(const WCHAR* text);
QD_PLATFORM_API std::u16string ToUtf16(std::string_view text);
// Length of a zero-terminated UTF-16 text, in units.
QD_PLATFORM_API size_t WideLength(const WCHAR* text);
// Copies at most capacity - 1 units and always terminates (capacity > 0).
QD_PLATFORM_API void CopyWide(WCHAR* destination, size_t capacity, std::u16string_view text);

}  // namespace platform
