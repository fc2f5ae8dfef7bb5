/*
 * Lays out a parsed script as one binary blob: a header, a table of entries, then the data of each
 * resource. Dialogs, strings, icons and bitmaps are first turned into separate byte vectors, with
 * pictures read from disk at that point. Only then are the sizes known from which the entry
 * offsets are computed. The offset pass and the writing pass must pad in the same way, or entries
 * would point at the wrong bytes. A picture that cannot be read or does not fit throws
 * ScriptError, and no blob is returned.
 */
#include "resource_blob.h"

#include <cstring>

#include "image_files.h"
#include "platform/wingdi.h"

namespace qdrc {
namespace {

namespace fmt = platform::resources;

// Copies the value's memory as it stands, so T must be a plain structure without pointers, and the
// byte order is that of the machine running the compiler.
template <typename T>
void Append(std::vector<uint8_t>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  out.insert(out.end(), bytes, bytes + text.size() * 2);
}

// Writes the size and then the pixels as blue, green, red, alpha, keeping the top row first,
// unlike BitmapBytes.
std::vector<uint8_t> IconBytes(const Picture& p) {
  if (p.width > 256 || p.height > 256) throw ScriptError("an icon is at most 256 × 256 pixels");
  std::vector<uint8_t> out;
  Append(out, fmt::IconHeader{static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height)});
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    out.insert(out.end(), {p.rgba[i + 2], p.rgba[i + 1], p.rgba[i], p.rgba[i + 3]});
  }
  return out;
}

// A packed DIB, bottom-up: 8 bits with the picture's palette, else 24 bits.
std::vector<uint8_t> BitmapBytes(const Picture& p) {
  std::vector<uint8_t> out;
  int bits = p.Indexed() ? 8 : 24;
  size_t colors = p.Indexed() ? p.palette.size() / 3 : 0;
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, giving (72 + 31) / 32 = 3
  // words, or 12 bytes.
  size_t stride = ((static_cast<size_t>(p.width) * bits + 31) / 32) * 4;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = p.width;
  h.biHeight = p.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(stride * p.height);
  h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;  // 96 dpi
  h.biClrUsed = static_cast<DWORD>(colors);
  Append(out, h);
  for (size_t i = 0; i < colors; ++i) {
    // Colour table entries take four bytes, blue first, with the last one zero.
    out.insert(out.end(), {p.palette[3 * i + 2], p.palette[3 * i + 1], p.palette[3 * i], 0});
  }
  for (int y = p.height - 1; y >= 0; --y) {
    // Starting from zeros leaves the padding at the row's end defined, so equal pictures give
    // equal bytes.
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < p.width; ++x) {
      size_t i = static_cast<size_t>(y) * p.width + x;
      if (p.Indexed()) {
        row[x] = p.indices[i];
      } else {
        row[3 * x] = p.rgba[4 * i + 2];
        row[3 * x + 1] = p.rgba[4 * i + 1];
        row[3 * x + 2] = p.rgba[4 * i];
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Builds the header, one fixed-size record per control, and then a pool with all the texts.
// Offsets count bytes from the start of the dialog's own data, not of the blob.
std::vector<uint8_t> DialogBytes(const Dialog& d) {
  std::vector<uint8_t> records, pool;
  // The control count fixes where the pool begins, so text offsets can be given out before the
  // records are written.
  size_t poolStart = sizeof(fmt::DialogHeader) + d.controls.size() * sizeof(fmt::ControlRecord);
  // Appends a text and returns where it starts. Texts have no terminator, so each length is stored
  // beside its offset, in UTF-16 units: a caption "Print" has length 5 and moves the next text on
  // by 10 bytes.
  auto place = [&](const std::u16string& text) {
    auto offset = static_cast<uint32_t>(poolStart + pool.size());
    AppendText(pool, text);
    return offset;
  };
  fmt::DialogHeader h{};
  h.style = d.style;
  h.exStyle = d.exStyle;
  h.x = d.x;
  h.y = d.y;
  h.cx = d.cx;
  h.cy = d.cy;
  h.controlCount = static_cast<uint16_t>(d.controls.size());
  h.fontPoints = d.fontPoints;
  h.captionOffset = place(d.caption);
  h.captionLength = static_cast<uint32_t>(d.caption.size());
  h.fontOffset = place(d.font);
  h.fontLength = static_cast<uint32_t>(d.font.size());
  for (const Control& c : d.controls) {
    fmt::ControlRecord r{};
    r.style = c.style;
    r.exStyle = c.exStyle;
    r.id = c.id;
    r.x = c.x;
    r.y = c.y;
    r.cx = c.cx;
    r.cy = c.cy;
    r.kind = static_cast<uint16_t>(c.kind);
    r.textOffset = place(c.text);
    r.textLength = static_cast<uint32_t>(c.text.size());
    r.imageId = c.imageId;
    Append(records, r);
  }
  std::vector<uint8_t> out;
  Append(out, h);
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

struct Item {
  fmt::Type type;
  uint32_t id;
  std::vector<uint8_t> bytes;
};

}  // namespace

// Collects the items first and then walks them twice in the same order, once for the entry table
// and once for the data.
std::vector<uint8_t> CompileResources(const Script& script) {
  std::vector<Item> items;  // in (type, id) order: the maps are sorted by id
  for (const auto& [id, d] : script.dialogs)
    items.push_back({fmt::Type::Dialog, id, DialogBytes(d)});
  for (const auto& [id, text] : script.strings) {
    std::vector<uint8_t> bytes;
    AppendText(bytes, text);
    items.push_back({fmt::Type::String, id, std::move(bytes)});
  }
  for (const auto& [id, path] : script.icons)
    items.push_back({fmt::Type::Icon, id, IconBytes(ReadPicture(path))});
  for (const auto& [id, path] : script.bitmaps) {
    items.push_back({fmt::Type::Bitmap, id, BitmapBytes(ReadPicture(path))});
  }
  std::vector<uint8_t> out;
  fmt::Header header{};
  std::memcpy(header.magic, fmt::kMagic, 4);
  header.version = fmt::kVersion;
  header.entryCount = static_cast<uint32_t>(items.size());
  header.entriesOffset = sizeof header;
  Append(out, header);
  uint32_t offset = static_cast<uint32_t>(sizeof header + items.size() * sizeof(fmt::Entry));
  for (const Item& item : items) {
    // Rounds up to a multiple of four: 70 becomes 72, while 72 stays. The entry records the length
    // without this padding.
    offset = (offset + 3u) & ~3u;
    Append(out, fmt::Entry{static_cast<uint16_t>(item.type), 0, item.id, offset,
                           static_cast<uint32_t>(item.bytes.size())});
    offset += static_cast<uint32_t>(item.bytes.size());
  }
  for (const Item& item : items) {
    while (out.size() % 4 != 0) out.push_back(0);
    // The zero bytes added before this bring the output to the offset computed for the item above.
    out.insert(out.end(), item.bytes.begin(), item.bytes.end());
  }
  return out;
}

}  // namespace qdrc
