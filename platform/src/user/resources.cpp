// Resource loading from resource modules: strings, icons, bitmaps and dialog templates,
// every record checked against the module's resource blob.
#include "resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "../gdi/gdi_objects.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/wingdi.h"

namespace platform::user {
namespace {

using resources::Entry;
using resources::Header;
using resources::Type;

// Finds records in a module's resource blob and turns them into strings, icons, bitmaps and dialog
// templates. Each loader goes through FindEntry, which has BlobOf validate the header and
// directory first, then checks its own record's sizes before reading. Records are copied out with
// memcpy because their offsets need not be aligned. Icons live in a process-wide table keyed by
// handle, with a second table for shared ones; g_iconMutex guards both. DrawIconEx resolves a
// handle through that table and blends the pixels into a DC's surface.
struct Blob {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// The resource blob of a module, after checking its header and directory.
bool BlobOf(HINSTANCE instance, Blob* blob) {
  if (instance == nullptr) return false;
  // The module exports the data itself as one symbol and a function returning its length as
  // another; both are required.
  auto* data = reinterpret_cast<const uint8_t*>(GetProcAddress(instance, resources::kDataSymbol));
  auto size =
      reinterpret_cast<resources::SizeFunction>(GetProcAddress(instance, resources::kSizeSymbol));
  if (data == nullptr || size == nullptr) return false;
  blob->data = data;
  blob->size = size();
  if (blob->size < sizeof(Header)) return false;
  Header h;
  std::memcpy(&h, data, sizeof h);
  if (std::memcmp(h.magic, resources::kMagic, 4) != 0 || h.version != resources::kVersion)
    return false;
  // Summed in 64 bits, because an offset near 4 GB plus the entries would wrap in 32 bits and pass
  // the check.
  uint64_t end =
      static_cast<uint64_t>(h.entriesOffset) + static_cast<uint64_t>(h.entryCount) * sizeof(Entry);
  return end <= blob->size;
}

// Linear search for the first entry with this type and id. On success the pointer refers straight
// into the module's blob, so it is good only while the module stays loaded.
bool FindEntry(HINSTANCE instance, Type type, uint32_t id, const uint8_t** bytes, uint32_t* size) {
  Blob blob;
  if (!BlobOf(instance, &blob)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  Header h;
  std::memcpy(&h, blob.data, sizeof h);
  for (uint32_t i = 0; i < h.entryCount; ++i) {
    Entry e;
    std::memcpy(&e, blob.data + h.entriesOffset + i * sizeof(Entry), sizeof e);
    if (e.type != static_cast<uint16_t>(type) || e.id != id) continue;
    // An entry reaching past the blob ends the search and is reported as a name not found.
    if (static_cast<uint64_t>(e.offset) + e.size > blob.size) break;
    *bytes = blob.data + e.offset;
    *size = e.size;
    return true;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return false;
}

// Guards Icons() and SharedIcons(). It is not recursive, so code holding it must not call
// RegisterIcon or FindIcon.
std::mutex g_iconMutex;
std::unordered_map<HICON, std::unique_ptr<Icon>>& Icons() {
  // Allocated once and never freed, so handles still resolve while other static objects are being
  // destroyed at exit.
  static auto* icons = new std::unordered_map<HICON, std::unique_ptr<Icon>>();
  return *icons;
}
// Maps module and id to the one handle that LoadIconW hands out for that pair.
std::map<std::pair<HINSTANCE, int>, HICON>& SharedIcons() {
  static auto* shared = new std::map<std::pair<HINSTANCE, int>, HICON>();
  return *shared;
}

HICON RegisterIcon(std::unique_ptr<Icon> icon) {
  std::lock_guard lock(g_iconMutex);
  // The handle is the Icon's address, read before the move empties the pointer. It stays stable
  // when the table rehashes, because the table stores pointers and not the icons.
  HICON handle = reinterpret_cast<HICON>(icon.get());
  Icons()[handle] = std::move(icon);
  return handle;
}

std::unique_ptr<Icon> ReadIcon(HINSTANCE instance, int id) {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!FindEntry(instance, Type::Icon, static_cast<uint32_t>(id), &bytes, &size)) return nullptr;
  resources::IconHeader h;
  if (size < sizeof h) return nullptr;
  std::memcpy(&h, bytes, sizeof h);
  // The size must match exactly, four bytes per pixel after the header: a 16 by 16 icon needs
  // 1024. Drawing and scaling index the pixels without further checks and depend on this.
  if (h.width == 0 || h.height == 0 ||
      static_cast<uint64_t>(h.width) * h.height * 4 + sizeof h != size) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  auto icon = std::make_unique<Icon>();
  icon->id = id;
  icon->width = h.width;
  icon->height = h.height;
  icon->pixels.assign(bytes + sizeof h, bytes + size);
  return icon;
}

// Nearest-neighbour resize; both target dimensions must be positive, as they are divisors. Going
// from 32 to 16 wide, column 5 reads source column 10, and the rounding down keeps the index
// inside the source.
std::unique_ptr<Icon> Scaled(const Icon& source, int width, int height) {
  auto icon = std::make_unique<Icon>();
  icon->id = source.id;
  icon->width = width;
  icon->height = height;
  icon->pixels.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = x * source.width / width, sy = y * source.height / height;
      std::memcpy(&icon->pixels[(static_cast<size_t>(y) * width + x) * 4],
                  &source.pixels[(static_cast<size_t>(sy) * source.width + sx) * 4], 4);
    }
  }
  return icon;
}

bool TextAt(const uint8_t* bytes, uint32_t size, uint32_t offset, uint32_t length,
            std::u16string* out) {
  // The offset counts bytes from the start of the record, the length counts UTF-16 units: offset
  // 100 with length 10 needs a record of at least 120 bytes.
  if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) * 2 > size) return false;
  out->resize(length);
  std::memcpy(out->data(), bytes + offset, static_cast<size_t>(length) * 2);
  return true;
}

}  // namespace

// Only looks the value up and does not dereference it, so an unknown handle gives null. The
// pointer lasts until DestroyIcon erases the icon.
Icon* FindIcon(HICON icon) {
  std::lock_guard lock(g_iconMutex);
  auto it = Icons().find(icon);
  return it == Icons().end() ? nullptr : it->second.get();
}

// All or nothing: a single bad control or text range rejects the whole template.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, int id) {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!FindEntry(instance, Type::Dialog, static_cast<uint32_t>(id), &bytes, &size))
    return std::nullopt;
  resources::DialogHeader h;
  if (size < sizeof h) return std::nullopt;
  std::memcpy(&h, bytes, sizeof h);
  // Proves that the whole control table fits, which lets the loop below copy records without
  // checking each one.
  if (sizeof h + static_cast<uint64_t>(h.controlCount) * sizeof(resources::ControlRecord) > size) {
    return std::nullopt;
  }
  DialogTemplate t;
  t.id = id;
  t.style = h.style;
  t.exStyle = h.exStyle;
  // Position and size become edges: x 10 with cx 50 gives left 10 and right 60. The values stay in
  // the template's units.
  t.units = {h.x, h.y, h.x + h.cx, h.y + h.cy};
  t.fontPoints = h.fontPoints;
  if (!TextAt(bytes, size, h.captionOffset, h.captionLength, &t.caption) ||
      !TextAt(bytes, size, h.fontOffset, h.fontLength, &t.font)) {
    return std::nullopt;
  }
  for (uint16_t i = 0; i < h.controlCount; ++i) {
    resources::ControlRecord c;
    std::memcpy(&c, bytes + sizeof h + i * sizeof c, sizeof c);
    // Checked before the cast, so later switches see only kinds from 1 to UpDown.
    if (c.kind < 1 || c.kind > static_cast<uint16_t>(resources::ControlKind::UpDown))
      return std::nullopt;
    ControlTemplate control;
    control.kind = static_cast<resources::ControlKind>(c.kind);
    control.style = c.style;
    control.exStyle = c.exStyle;
    control.id = c.id;
    control.units = {c.x, c.y, c.x + c.cx, c.y + c.cy};
    control.imageId = c.imageId;
    if (!TextAt(bytes, size, c.textOffset, c.textLength, &control.text)) return std::nullopt;
    t.controls.push_back(std::move(control));
  }
  return t;
}

}  // namespace platform::user

using namespace platform::user;

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity) {
  if (buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  // Text is stored in two-byte units, so a record with an odd size counts as missing.
  bool found = FindEntry(instance, Type::String, id, &bytes, &size) && size % 2 == 0;
  if (capacity == 0) {
    // The caller gets a read-only pointer to the text itself.
    *reinterpret_cast<const WCHAR**>(buffer) =
        found ? reinterpret_cast<const WCHAR*>(bytes) : nullptr;
    // The caller must use this count, as nothing here puts a terminator after the text.
    return found ? static_cast<int>(size / 2) : 0;
  }
  buffer[0] = 0;
  if (!found || capacity < 0) return 0;
  // One unit is kept back for the terminator: 10 units into a capacity of 8 copies 7 and returns
  // 7.
  size_t units = std::min<size_t>(size / 2, static_cast<size_t>(capacity) - 1);
  std::memcpy(buffer, bytes, units * 2);
  buffer[units] = 0;
  return static_cast<int>(units);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  {
    // The lock covers just the lookup, because RegisterIcon below takes the same mutex itself.
    std::lock_guard lock(g_iconMutex);
    auto it = SharedIcons().find({instance, id});
    if (it != SharedIcons().end()) return it->second;
  }
  auto icon = ReadIcon(instance, id);
  if (icon == nullptr) return nullptr;
  // Set before registering, so that DestroyIcon leaves the icon in place and the cached handle
  // stays valid.
  icon->shared = true;
  HICON handle = RegisterIcon(std::move(icon));
  std::lock_guard lock(g_iconMutex);
  SharedIcons()[{instance, id}] = handle;
  return handle;
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!FindEntry(instance, Type::Bitmap, static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(name)),
                 &bytes, &size)) {
    return nullptr;
  }
  BITMAPINFOHEADER h;
  if (size < sizeof h) return nullptr;
  std::memcpy(&h, bytes, sizeof h);
  // Only the plain 40-byte header is accepted, since the colour table is taken to begin right
  // after it.
  if (!platform::gdi::ValidDibHeader(h) || h.biSize != sizeof h) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // Zero colours used means the full table for the depth: 16 at 4 bits, 256 at 8. Deeper formats
  // count as having none.
  uint64_t colors = h.biBitCount <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount)) : 0;
  // A negative height marks rows stored top down. Sizes need the absolute value, while SetDIBits
  // still sees the sign through the header.
  int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  uint64_t needed =
      sizeof h + colors * 4 +
      static_cast<uint64_t>(platform::gdi::Surface::StrideOf(h.biWidth, h.biBitCount)) * height;
  if (colors > 256 || needed > size) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // A bitmap in the screen's format, as the platform loads bitmaps.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, h.biWidth, height);
  auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
  // SetDIBits returns the number of rows copied; zero is failure, and the new bitmap is deleted so
  // that it does not leak.
  if (bitmap != nullptr && SetDIBits(screen, bitmap, 0, static_cast<UINT>(height),
                                     bytes + sizeof h + colors * 4, info, DIB_RGB_COLORS) == 0) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (type == IMAGE_BITMAP) return LoadBitmapW(instance, name);
  if (type != IMAGE_ICON || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Shared loads return the cached icon at its stored size. The path below makes a new icon per
  // call, which the caller releases with DestroyIcon.
  if (flags & LR_SHARED) return LoadIconW(instance, name);
  auto icon = ReadIcon(instance, static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  if (icon == nullptr) return nullptr;
  if ((width > 0 && width != icon->width) || (height > 0 && height != icon->height)) {
    // A dimension that is not positive keeps the stored one: a 32 by 32 icon asked for as 16 by 0
    // becomes 16 by 32.
    icon = Scaled(*icon, width > 0 ? width : icon->width, height > 0 ? height : icon->height);
  }
  return RegisterIcon(std::move(icon));
}

BOOL DestroyIcon(HICON handle) {
  std::lock_guard lock(g_iconMutex);
  auto it = Icons().find(handle);
  if (it == Icons().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared icon survives, yet the call still succeeds, because other callers hold the same
  // handle.
  if (!it->second->shared) Icons().erase(it);
  return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH,
                UINT) {
  Icon* icon = FindIcon(iconHandle);
  auto* dc = platform::gdi::FindDc(handle);
  if (icon == nullptr || dc == nullptr) return FALSE;
  auto* s = dc->Target();
  if (s == nullptr) return FALSE;
  if (width <= 0) width = icon->width;
  if (height <= 0) height = icon->height;
  // Only the origin is converted to device coordinates; width and height count device pixels.
  POINT origin = platform::gdi::ToDevice(dc->state, x, y);
  RECT area = platform::gdi::DrawableArea(*dc);
  for (int v = 0; v < height; ++v) {
    int dy = origin.y + v;
    if (dy < area.top || dy >= area.bottom) continue;
    for (int u = 0; u < width; ++u) {
      int dx = origin.x + u;
      if (dx < area.left || dx >= area.right) continue;
      // Picks the nearest source pixel for the requested size. Its bytes are blue, green, red,
      // alpha.
      const uint8_t* p =
          &icon->pixels[(static_cast<size_t>(v * icon->height / height) * icon->width +
                         static_cast<size_t>(u * icon->width / width)) *
                        4];
      int alpha = p[3];
      if (alpha == 0) continue;
      COLORREF under = s->ColorOf(s->Get(dx, dy));
      auto mix = [alpha](int fg, int bg) {
        // Weighted average rounded to nearest by the 127: alpha 128 with 200 over 100 gives 38427
        // / 255 = 150. Alpha 255 returns the icon's colour unchanged.
        return static_cast<BYTE>((fg * alpha + bg * (255 - alpha) + 127) / 255);
      };
      s->Set(dx, dy,
             s->RawOf(RGB(mix(p[2], GetRValue(under)), mix(p[1], GetGValue(under)),
                          mix(p[0], GetBValue(under)))));
    }
  }
  return TRUE;
}
