// DrvEnableDriver and the entry table it reports.
#include <type_traits>

#include "driver_entries.h"

namespace {

// The cast drops the function's type so that entries of different signatures fit one table. The
// compiler therefore cannot tell whether index and function belong together; each pair has to be
// kept matched by hand.
template <typename F>
DRVFN Entry(ULONG index, F function) {
  return {index, reinterpret_cast<PFN>(function)};
}

// The engine finds a function by its index, so the order of the rows is free. DrvEnableDriver is
// missing because it is found by its exported name, and DrvAbortDoc because only the driver itself
// calls it. The array has static storage, which it needs: the engine receives a pointer to it that
// outlives the call.
DRVFN gadrvfn[] = {
    Entry(INDEX_DrvEnablePDEV, DrvEnablePDEV),
    Entry(INDEX_DrvCompletePDEV, DrvCompletePDEV),
    Entry(INDEX_DrvResetPDEV, DrvResetPDEV),
    Entry(INDEX_DrvDisablePDEV, DrvDisablePDEV),
    Entry(INDEX_DrvEnableSurface, DrvEnableSurface),
    Entry(INDEX_DrvDisableSurface, DrvDisableSurface),
    Entry(INDEX_DrvStartDoc, DrvStartDoc),
    Entry(INDEX_DrvStartPage, DrvStartPage),
    Entry(INDEX_DrvStartBanding, DrvStartBanding),
    Entry(INDEX_DrvNextBand, DrvNextBand),
    Entry(INDEX_DrvSendPage, DrvSendPage),
    Entry(INDEX_DrvEndDoc, DrvEndDoc),
    Entry(INDEX_DrvEscape, DrvEscape),
    Entry(INDEX_DrvRealizeBrush, DrvRealizeBrush),
    Entry(INDEX_DrvCopyBits, DrvCopyBits),
    Entry(INDEX_DrvStretchBlt, DrvStretchBlt),
    Entry(INDEX_DrvBitBlt, DrvBitBlt),
    Entry(INDEX_DrvStrokePath, DrvStrokePath),
    Entry(INDEX_DrvFillPath, DrvFillPath),
    Entry(INDEX_DrvPaint, DrvPaint),
    Entry(INDEX_DrvDitherColor, DrvDitherColor),
    Entry(INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPath),
    Entry(INDEX_DrvTextOut, DrvTextOut),
};
// A new entry point needs a row above, a higher count here and a type check below.
static_assert(std::extent_v<decltype(gadrvfn)> == 23);

// Every entry has the type the engine casts it to.
static_assert(std::is_same_v<decltype(&DrvEnablePDEV), PFN_DrvEnablePDEV>);
// These checks make up for the cast in Entry: a parameter changed in the driver's header stops the
// build here instead of upsetting the stack or arguments at run time.
static_assert(std::is_same_v<decltype(&DrvCompletePDEV), PFN_DrvCompletePDEV>);
static_assert(std::is_same_v<decltype(&DrvResetPDEV), PFN_DrvResetPDEV>);
static_assert(std::is_same_v<decltype(&DrvDisablePDEV), PFN_DrvDisablePDEV>);
static_assert(std::is_same_v<decltype(&DrvEnableSurface), PFN_DrvEnableSurface>);
static_assert(std::is_same_v<decltype(&DrvDisableSurface), PFN_DrvDisableSurface>);
static_assert(std::is_same_v<decltype(&DrvStartDoc), PFN_DrvStartDoc>);
static_assert(std::is_same_v<decltype(&DrvEndDoc), PFN_DrvEndDoc>);
static_assert(std::is_same_v<decltype(&DrvStartPage), PFN_DrvStartPage>);
static_assert(std::is_same_v<decltype(&DrvSendPage), PFN_DrvSendPage>);
static_assert(std::is_same_v<decltype(&DrvStartBanding), PFN_DrvStartBanding>);
static_assert(std::is_same_v<decltype(&DrvNextBand), PFN_DrvNextBand>);
static_assert(std::is_same_v<decltype(&DrvEscape), PFN_DrvEscape>);
static_assert(std::is_same_v<decltype(&DrvBitBlt), PFN_DrvBitBlt>);
static_assert(std::is_same_v<decltype(&DrvCopyBits), PFN_DrvCopyBits>);
static_assert(std::is_same_v<decltype(&DrvStretchBlt), PFN_DrvStretchBlt>);
static_assert(std::is_same_v<decltype(&DrvTextOut), PFN_DrvTextOut>);
static_assert(std::is_same_v<decltype(&DrvPaint), PFN_DrvPaint>);
static_assert(std::is_same_v<decltype(&DrvStrokePath), PFN_DrvStrokePath>);
static_assert(std::is_same_v<decltype(&DrvFillPath), PFN_DrvFillPath>);
static_assert(std::is_same_v<decltype(&DrvStrokeAndFillPath), PFN_DrvStrokeAndFillPath>);
static_assert(std::is_same_v<decltype(&DrvRealizeBrush), PFN_DrvRealizeBrush>);
static_assert(std::is_same_v<decltype(&DrvDitherColor), PFN_DrvDitherColor>);

}  // namespace

// Hands the entry table to the engine. On FALSE the record is left untouched; a cj larger than the
// record is accepted, and only the three fields below are written.
BOOL DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded) {
  // The record is the engine's: the whole of it must be there to be filled.
  if (iEngineVersion < DDI_DRIVER_VERSION_NT4 || pded == nullptr || cj < sizeof(DRVENABLEDATA)) {
    return FALSE;
  }
  // The driver reports the NT4 interface even to a newer engine, which is why the test above sets
  // a lower bound and not an exact version.
  pded->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  // The count is taken from the array's type, so it follows the table by itself.
  pded->c = std::extent_v<decltype(gadrvfn)>;
  pded->pdrvfn = gadrvfn;
  return TRUE;
}
