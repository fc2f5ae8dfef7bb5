// A resource module whose every record is broken, for the loaders' checks.
#include <cstring>

#include "platform/resource_format.h"
#include "platform/types.h"

namespace fmt = platform::resources;

// Exports a 256-byte resource blob with a filled-in header and four entries that each break a
// different rule. The array starts as zeros, and the constructor of the static object fill writes
// the records while the module is being loaded, so a loader finds them in place.
extern "C" __attribute__((visibility("default"))) unsigned char QdResourceData[256];
unsigned char QdResourceData[256];

QD_EXPORT uint32_t QdResourceSize() { return sizeof QdResourceData; }

namespace {

struct Fill {
  Fill() {
    fmt::Header header{};
    std::memcpy(header.magic, fmt::kMagic, 4);
    header.version = fmt::kVersion;
    header.entryCount = 4;
    header.entriesOffset = sizeof header;
    std::memcpy(QdResourceData, &header, sizeof header);
    // The last two numbers of an entry are offset and size: the first ends at 200 + 100 = 300,
    // beyond the 256 bytes.
    const fmt::Entry entries[4] = {
        {static_cast<uint16_t>(fmt::Type::String), 0, 1, 200, 100},  // runs past the blob
        {static_cast<uint16_t>(fmt::Type::String), 0, 2, 112, 3},    // half a character
        {static_cast<uint16_t>(fmt::Type::Dialog), 0, 3, 120, 40},   // claims 50 controls
        {static_cast<uint16_t>(fmt::Type::Icon), 0, 4, 160, 8},      // 100 × 100 in 4 bytes
    };
    std::memcpy(QdResourceData + sizeof header, entries, sizeof entries);
    fmt::DialogHeader dialog{};
    dialog.cx = dialog.cy = 10;
    dialog.controlCount = 50;
    // Offsets 120 here and 160 below must match those in the entries.
    std::memcpy(QdResourceData + 120, &dialog, sizeof dialog);
    fmt::IconHeader icon{100, 100};
    std::memcpy(QdResourceData + 160, &icon, sizeof icon);
  }
} fill;

}  // namespace
