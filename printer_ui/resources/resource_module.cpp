// The resource module: nothing but the compiled resource blob, exported under the names the
// window manager's resource loaders look up (platform/resource_format.h).
#include <cstdint>

#include "platform/types.h"

#ifndef QD_RESOURCE_BLOB
#error "QD_RESOURCE_BLOB names the compiled resource blob"
#endif

__asm__(
    ".section .rodata\n"
    ".global QdResourceData\n"
    ".type QdResourceData, @object\n"
    ".balign 16\n"
    "QdResourceData:\n"
    ".incbin \"" QD_RESOURCE_BLOB
    "\"\n"
    "QdResourceDataEnd:\n"
    ".byte 0\n"
    ".size QdResourceData, QdResourceDataEnd - QdResourceData\n"
    ".previous\n");

extern "C" const unsigned char QdResourceData[];
extern "C" const unsigned char QdResourceDataEnd[] __asm__("QdResourceDataEnd");

QD_EXPORT uint32_t QdResourceSize() {
  return static_cast<uint32_t>(QdResourceDataEnd - QdResourceData);
}
