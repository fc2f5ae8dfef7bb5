// The rendering engine loaded from the driver directory and bound by name, as the graphics
// driver binds it, with a device surface of a temporary engine device to draw on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine_fixtures.h"
#include "files.h"
#include "platform/text.h"
#include "render_engine/vx_interface.h"

namespace qdtest {

// Owns the loaded image. The function pointers lead into it and are usable only while this object
// lives. Copying is ruled out because each copy would unload the same image again.
struct VxModule {
  HANDLE image = nullptr;
  PFN_VXAssociateSurface AssociateSurface = nullptr;
  PFN_VXCloseContext CloseContext = nullptr;
  PFN_VXCreateSuface CreateSuface = nullptr;
  PFN_VXDrvBitBlt DrvBitBlt = nullptr;
  PFN_VXDrvCopyBits DrvCopyBits = nullptr;
  PFN_VXDrvFillPath DrvFillPath = nullptr;
  PFN_VXDrvLineTo DrvLineTo = nullptr;
  PFN_VXDrvPaint DrvPaint = nullptr;
  PFN_VXDrvRealizeBrush DrvRealizeBrush = nullptr;
  PFN_VXDrvStretchBlt DrvStretchBlt = nullptr;
  PFN_VXDrvStrokeAndFillPath DrvStrokeAndFillPath = nullptr;
  PFN_VXDrvStrokePath DrvStrokePath = nullptr;
  PFN_VXDrvTextOut DrvTextOut = nullptr;
  PFN_VXGraphicCapabilities GraphicCapabilities = nullptr;
  PFN_VXInitializeContext InitializeContext = nullptr;
  PFN_VXQueryPhysicalSurface QueryPhysicalSurface = nullptr;
  PFN_VXSetBandOffset SetBandOffset = nullptr;
  PFN_VXSetStretchBrushRate SetStretchBrushRate = nullptr;

  static std::u16string Path() { return platform::ToUtf16(DriverDirectory() + "/QD5293ra.so"); }

  // The lookup takes a writable string, so the name is copied first. A name that is not exported
  // gives null.
  PVOID Find(const char* name) const {
    std::string n = name;
    return EngFindImageProcAddress(image, n.data());
  }

  // The slot supplies the function type for the cast. Nothing compares that type with the export,
  // so slot and name have to be paired correctly by hand.
  template <typename F>
  void Bind(F* slot, const char* name) {
    *slot = reinterpret_cast<F>(Find(name));
  }

  VxModule() {
    std::u16string path = Path();
    image = EngLoadImage(path.data());
    // All pointers stay null after a failed load; the fixture checks the image before it calls
    // through any of them.
    if (image == nullptr) return;
    Bind(&AssociateSurface, "VXAssociateSurface");
    Bind(&CloseContext, "VXCloseContext");
    // The lookup is by exact text, so this spelling has to be the one the module exports.
    Bind(&CreateSuface, "VXCreateSuface");
    Bind(&DrvBitBlt, "VXDrvBitBlt");
    Bind(&DrvCopyBits, "VXDrvCopyBits");
    Bind(&DrvFillPath, "VXDrvFillPath");
    Bind(&DrvLineTo, "VXDrvLineTo");
    Bind(&DrvPaint, "VXDrvPaint");
    Bind(&DrvRealizeBrush, "VXDrvRealizeBrush");
    Bind(&DrvStretchBlt, "VXDrvStretchBlt");
    Bind(&DrvStrokeAndFillPath, "VXDrvStrokeAndFillPath");
    Bind(&DrvStrokePath, "VXDrvStrokePath");
    Bind(&DrvTextOut, "VXDrvTextOut");
    Bind(&GraphicCapabilities, "VXGraphicCapabilities");
    Bind(&InitializeContext, "VXInitializeContext");
    Bind(&QueryPhysicalSurface, "VXQueryPhysicalSurface");
    Bind(&SetBandOffset, "VXSetBandOffset");
    Bind(&SetStretchBrushRate, "VXSetStretchBrushRate");
  }
  ~VxModule() { EngUnloadImage(image); }
  VxModule(const VxModule&) = delete;
  VxModule& operator=(const VxModule&) = delete;
};

// A context with its band, associated with a device surface of a temporary engine device,
// as the graphics driver sets it up at a page start.
class VxFixture : public testing::Test {
 protected:
  // Prepares only the device side; the context stays null until StartPage. A failed ASSERT here
  // keeps the test body from running, while TearDown still runs.
  void SetUp() override {
    ASSERT_NE(vx.image, nullptr) << "QD5293ra.so did not load";
    ASSERT_NE(vx.InitializeContext, nullptr);
    deviceSurface_ = EngCreateDeviceSurface(nullptr, {kWidth, kHeight}, BMF_24BPP);
    ASSERT_TRUE(EngAssociateSurface(deviceSurface_, device.hdev(), 0x4FB));
    device_ = EngLockSurface(deviceSurface_);
  }
  // The context goes first because it was associated with the locked device object, which is then
  // unlocked before its surface is deleted.
  void TearDown() override {
    if (context != nullptr) vx.CloseContext(context);
    EngUnlockSurface(device_);
    EngDeleteSurface(deviceSurface_);
  }

  // Creates the context and its band and starts a page on it.
  void StartPage(ULONG kind, ULONG flags) {
    context = vx.InitializeContext(this, VX_CONTEXT_PRINTER);
    ASSERT_NE(context, nullptr);
    ULONG bpp = kind == VX_BAND_COLOR24 ? 24 : 8;
    ASSERT_TRUE(vx.CreateSuface(context, 1, bpp, kind, flags, kWidth, kHeight));
    ASSERT_TRUE(vx.AssociateSurface(context, device.hdev(), device_, 0));
    ASSERT_TRUE(vx.QueryPhysicalSurface(context, &band));
  }

  // Multiplying by the signed lDelta works in both directions: with -120, row 2 starts 240 bytes
  // before pvScan0.
  BYTE* BandRow(LONG y) const { return static_cast<BYTE*>(band.pvScan0) + y * band.lDelta; }
  ULONG BandPixel(LONG x, LONG y) const {
    // The depth comes from the format the engine reported, not from the kind that was asked for.
    return ReadTestPixel(BandRow(y), x, band.iBitmapFormat == BMF_24BPP ? 24 : 8);
  }
  // Goes through the whole buffer from its start, so padding at the row ends has to be 0xFF too
  // and the row order does not matter.
  bool BandIsWhite() const {
    const auto* bits = static_cast<const BYTE*>(band.pvBits);
    for (ULONG i = 0; i < band.cjBits; ++i) {
      if (bits[i] != 0xFF) return false;
    }
    return true;
  }

  static constexpr LONG kWidth = 40;
  static constexpr LONG kHeight = 16;
  // Members are destroyed only after TearDown, so the module is still loaded when the context is
  // closed through it.
  VxModule vx;
  EngineDevice device;
  RenderContext* context = nullptr;
  SURFOBJ band{};
  HSURF deviceSurface_ = nullptr;
  SURFOBJ* device_ = nullptr;
};

}  // namespace qdtest
