// The compiled form of a resource module's resources (dialog templates, strings, icons,
// bitmaps): one little-endian blob that the module exports as the bytes QdResourceData,
// QdResourceSize() of them. Written by the resource compiler, read by the window manager's
// resource loaders, which check every offset and size against the blob before use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::resources {

inline constexpr char kMagic[4] = {'Q', 'D', 'R', 'S'};
inline constexpr uint32_t kVersion = 1;
inline constexpr const char* kDataSymbol = "QdResourceData";
inline constexpr const char* kSizeSymbol = "QdResourceSize";
using SizeFunction = uint32_t (*)();

enum class Type : uint16_t { Dialog = 1, String = 2, Icon = 3, Bitmap = 4 };

struct Header {
  char magic[4];
  uint32_t version;
  uint32_t entryCount;
  uint32_t entriesOffset;  // ResourceEntry[entryCount], sorted by (type, id)
};
static_assert(sizeof(Header) == 16);

struct Entry {
  uint16_t type;
  uint16_t reserved;
  uint32_t id;
  uint32_t offset;  // from the start of the blob
  uint32_t size;    // bytes
};
static_assert(sizeof(Entry) == 16);
static_assert(offsetof(Entry, offset) == 8);

// A string: its UTF-16 units, no terminator.

// An icon: IconHeader, then width × height pixels of 4 bytes (blue, green, red, alpha), top
// row first.
struct IconHeader {
  uint16_t width;
  uint16_t height;
};
static_assert(sizeof(IconHeader) == 4);

// A bitmap: a packed DIB (BITMAPINFOHEADER, colour table, bits), bottom-up, 24 or 8 bits.

// A dialog template: DialogHeader, controlCount × ControlRecord, then the text pool of
// UTF-16 units that the records point into (offsets from the start of the template).
enum class ControlKind : uint16_t {
  Button = 1,
  Edit = 2,
  Static = 3,
  ListBox = 4,
  ComboBox = 5,
  ScrollBar = 6,
  Trackbar = 7,
  UpDown = 8,
};

struct DialogHeader {
  uint32_t style;
  uint32_t exStyle;
  int16_t x, y, cx, cy;  // dialog units
  uint16_t controlCount;
  uint16_t fontPoints;
  uint32_t captionOffset;
  uint32_t captionLength;  // units
  uint32_t fontOffset;
  uint32_t fontLength;
};
static_assert(sizeof(DialogHeader) == 36);
static_assert(offsetof(DialogHeader, captionOffset) == 20);

struct ControlRecord {
  uint32_t style;
  uint32_t exStyle;
  int32_t id;
  int16_t x, y, cx, cy;  // dialog units
  uint16_t kind;         // ControlKind
  uint16_t reserved;
  uint32_t textOffset;
  uint32_t textLength;  // units
  uint32_t imageId;     // icon or bitmap shown by the control, 0 for none
};
static_assert(sizeof(ControlRecord) == 36);
static_assert(offsetof(ControlRecord, kind) == 20);

}  // namespace platform::resources
