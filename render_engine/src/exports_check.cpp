// Every export has exactly the signature its caller binds.
#include <type_traits>

#include "exports.h"

// Compares the whole function pointer type at compile time, so a changed parameter or return type
// stops the build with the export's name in the message.
#define QD_SAME_SIGNATURE(name) \
  static_assert(std::is_same_v<decltype(&name), PFN_##name>, #name " differs from its binding")

// The list is kept by hand: a new export is checked only once it has a line here.
QD_SAME_SIGNATURE(VXInitializeContext);
QD_SAME_SIGNATURE(VXCloseContext);
QD_SAME_SIGNATURE(VXCreateSuface);
QD_SAME_SIGNATURE(VXAssociateSurface);
QD_SAME_SIGNATURE(VXQueryPhysicalSurface);
QD_SAME_SIGNATURE(VXSetBandOffset);
QD_SAME_SIGNATURE(VXSetStretchBrushRate);
QD_SAME_SIGNATURE(VXGraphicCapabilities);
QD_SAME_SIGNATURE(VXDrvBitBlt);
QD_SAME_SIGNATURE(VXDrvCopyBits);
QD_SAME_SIGNATURE(VXDrvStretchBlt);
QD_SAME_SIGNATURE(VXDrvTextOut);
QD_SAME_SIGNATURE(VXDrvPaint);
QD_SAME_SIGNATURE(VXDrvRealizeBrush);
QD_SAME_SIGNATURE(VXDrvStrokePath);
QD_SAME_SIGNATURE(VXDrvFillPath);
QD_SAME_SIGNATURE(VXDrvStrokeAndFillPath);
QD_SAME_SIGNATURE(VXDrvLineTo);
