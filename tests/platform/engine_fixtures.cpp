/*
 * Gives tests pixel and raster-operation arithmetic that does not go through the engine's drawing
 * calls. Bitmap finds a row from pvScan0 and lDelta, and ReadTestPixel and WriteTestPixel work on
 * that row with the depth that BppOf derives from the surface format. Bitmap and EngineDevice
 * throw std::runtime_error when creation fails, and destructors release what the constructors
 * acquired.
 */
#include "engine_fixtures.h"

#include <stdexcept>

#include "platform/printer_store.h"
#include "platform/winspool.h"

namespace qdtest {

namespace {

ULONG BppOf(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

}  // namespace

ULONG ReadTestPixel(const BYTE* row, LONG x, ULONG bpp) {
  if (bpp < 8) {
    size_t bit = static_cast<size_t>(x) * bpp;
    // The leftmost pixel is in the high bits: at 4 bits, x = 1 starts at bit 4, so the shift is 8
    // - 4 - 4 = 0.
    return (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
  }
  ULONG v = 0;
  // Bytes run from the lowest up, so 30 20 10 at 24 bits reads as 0x102030.
  for (ULONG i = 0; i < bpp / 8; ++i)
    v |= ULONG{row[static_cast<size_t>(x) * (bpp / 8) + i]} << (8 * i);
  return v;
}

void WriteTestPixel(BYTE* row, LONG x, ULONG bpp, ULONG value) {
  if (bpp < 8) {
    size_t bit = static_cast<size_t>(x) * bpp;
    unsigned shift = 8 - bpp - bit % 8;
    BYTE mask = static_cast<BYTE>(((1u << bpp) - 1) << shift);
    row[bit / 8] = static_cast<BYTE>((row[bit / 8] & ~mask) | ((value << shift) & mask));
    return;
  }
  for (ULONG i = 0; i < bpp / 8; ++i) {
    row[static_cast<size_t>(x) * (bpp / 8) + i] = static_cast<BYTE>(value >> (8 * i));
  }
}

ULONG TruthTableRop(BYTE rop, ULONG d, ULONG s, ULONG p) {
  ULONG r = 0;
  for (int bit = 0; bit < 32; ++bit) {
    // Pattern, source and destination bits form an index from 0 to 7 into rop; 0xF0 has bits 4 to
    // 7 set and so returns p.
    unsigned index = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
    r |= ((rop >> index) & 1u) << bit;
  }
  return r;
}

Bitmap::Bitmap(LONG width, LONG height, ULONG format, bool topDown, LONG stride) {
  handle_ = EngCreateBitmap({width, height}, stride, format, topDown ? BMF_TOPDOWN : 0, nullptr);
  if (handle_ == nullptr) throw std::runtime_error("EngCreateBitmap failed");
  so_ = EngLockSurface(reinterpret_cast<HSURF>(handle_));
}

Bitmap::~Bitmap() {
  EngUnlockSurface(so_);
  EngDeleteSurface(reinterpret_cast<HSURF>(handle_));
}

ULONG Bitmap::bpp() const { return BppOf(so_->iBitmapFormat); }

ULONG Bitmap::Get(LONG x, LONG y) const {
  return ReadTestPixel(
      static_cast<const BYTE*>(so_->pvScan0) + static_cast<ptrdiff_t>(y) * so_->lDelta, x, bpp());
}

void Bitmap::Set(LONG x, LONG y, ULONG value) {
  WriteTestPixel(static_cast<BYTE*>(so_->pvScan0) + static_cast<ptrdiff_t>(y) * so_->lDelta, x,
                 bpp(), value);
}

void Bitmap::Randomize(unsigned seed) {
  uint32_t state = seed * 2654435761u + 1;
  for (LONG y = 0; y < height(); ++y) {
    for (LONG x = 0; x < width(); ++x) {
      state = state * 1664525u + 1013904223u;
      // The lowest bit of this generator merely alternates, so the low seven are dropped; Set
      // keeps as many of the rest as the depth holds.
      Set(x, y, state >> 7);
    }
  }
}

std::vector<ULONG> Bitmap::Pixels() const {
  std::vector<ULONG> out;
  for (LONG y = 0; y < height(); ++y) {
    for (LONG x = 0; x < width(); ++x) out.push_back(Get(x, y));
  }
  return out;
}

EngineDevice::EngineDevice() {
  std::string error;
  platform::PrinterRecord record{"Engine",     "QD5293",      "/opt/driver",
                                 "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
  // The record must be saved before the printer is opened by its name; home_, a member, is already
  // built by then.
  if (!platform::SavePrinter(record, &error)) throw std::runtime_error(error);
  std::u16string name = u"Engine";
  if (!OpenPrinterW(name.data(), &printer_, nullptr)) throw std::runtime_error("OpenPrinterW");
  device_ = platform::CreateDevice(printer_);
  if (device_ == nullptr) throw std::runtime_error("CreateDevice");
}

EngineDevice::~EngineDevice() {
  // The device was made from the printer handle, so it goes first.
  platform::DeleteDevice(device_);
  ClosePrinter(printer_);
}

Clip::Clip(const std::vector<RECTL>& rects) : pco_(EngCreateClip()) {
  platform::SetClipRegion(pco_, rects.data(), static_cast<ULONG>(rects.size()));
}

Clip::~Clip() { EngDeleteClip(pco_); }

}  // namespace qdtest
