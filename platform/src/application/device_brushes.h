// The brush objects of one page on its device: the application's brushes turned into device
// colours, dither patterns, hatches and patterns, each made once and kept for the page so
// that the driver realizes it once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/document_driver.h"
#include "platform/drawing_api.h"

namespace platform::application {

class DeviceBrushes {
 public:
  // rgbPalette: a PAL_RGB palette, the source of colour translations into the device's.
  DeviceBrushes(const DocumentDriver& driver, HPALETTE rgbPalette);
  ~DeviceBrushes();
  DeviceBrushes(const DeviceBrushes&) = delete;
  DeviceBrushes& operator=(const DeviceBrushes&) = delete;

  // The brush object of a brush (null for Brush::None and, with the reason, on failure).
  BRUSHOBJ* Of(const Brush& brush, std::string* error);
  // The brush object of a solid colour (dithered when the device asks for it).
  BRUSHOBJ* OfColour(Rgb colour, std::string* error);
  // The translation of a bitmap's palette into the device's, made once a page.
  XLATEOBJ* TranslationFrom(HPALETTE source, std::string* error);
  // The device value of a colour by its palette (nearest colour of an indexed palette).
  ULONG DeviceColour(Rgb colour) const;

 private:
  BRUSHOBJ* Dithered(Rgb colour, std::string* error);
  BRUSHOBJ* Hatch(const Brush& brush, std::string* error);
  BRUSHOBJ* Patterned(const Brush& brush, std::string* error);

  const DocumentDriver& driver_;
  XLATEOBJ* toDevice_ = nullptr;  // PAL_RGB colours → device values
  bool dither_ = false;
  std::map<ULONG, BRUSHOBJ*> solids_;
  std::map<std::tuple<int, ULONG, long>, BRUSHOBJ*> hatches_;
  std::map<const Brush::PatternBits*, BRUSHOBJ*> patterns_;
  std::vector<std::shared_ptr<const Brush::PatternBits>> keptPatterns_;
  std::map<HPALETTE, XLATEOBJ*> translations_;
};

// Whether a brush leaves the page alone between its lines (a hatch without background).
bool IsTransparent(const Brush& brush);

}  // namespace platform::application
