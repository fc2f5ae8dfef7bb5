// The engine's own functions (built into the test) on a context whose band is locked on the
// device surface of a temporary engine device, as at a page start, with the device's driver
// realizing brushes through VXDrvRealizeBrush. Pixels are read and written by the test's own
// accessors, never the engine's.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine_fixtures.h"
#include "exports.h"

namespace qdtest {

class BandFixture : public testing::Test {
 protected:
  void TearDown() override;

  // Creates the context and its band of kind (VX_BAND_COLOR24 or VX_BAND_GRAY8) and starts
  // a page; a second call starts over with a new context.
  void StartPage(ULONG kind, ULONG flags, LONG width = 96, LONG height = 24);

  ULONG bpp() const { return band->iBitmapFormat == BMF_24BPP ? 24 : 8; }
  BYTE* Row(LONG y) const;
  ULONG Get(LONG x, LONG y) const;
  void Set(LONG x, LONG y, ULONG value);
  // Every band byte set to value, or from a pseudo-random sequence of the seed.
  void Fill(BYTE value);
  void Randomize(unsigned seed);
  std::vector<BYTE> Bytes() const;
  void SetBytes(const std::vector<BYTE>& bytes);

  // A pattern brush of the device surface (realized by the engine on first use).
  BRUSHOBJ* PatternBrush(const Bitmap& pattern, const Bitmap* mask, XLATEOBJ* xlate,
                         ULONG hatch = HS_DDI_MAX);

  BOOL BitBlt(SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL to, POINTL from,
              POINTL maskAt, BRUSHOBJ* brush, POINTL brushAt, ROP4 rop4);
  BOOL CopyBits(SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL to, POINTL from);

  EngineDevice engine;
  RenderContext* context = nullptr;
  HSURF deviceHandle = nullptr;
  SURFOBJ* device = nullptr;  // the driver's device surface: drawing targets name it
  SURFOBJ* band = nullptr;    // the locked band it stands for

 private:
  void Release();
  std::vector<BRUSHOBJ*> brushes_;
  DRVFN functions_[1] = {};
};

}  // namespace qdtest
