#include "fill.h"

namespace {

// The traversal records of a fill's operands: the target, and the brush image and its mask
// with their phases for the rectangle r (all zero for r null).
void FillOperands(const FillInfo* f, const RECTL* r, DibInfo* d, DibInfo* p, DibInfo* m) {
  *d = DibInfo{};
  d->Color = f->formatFlag;
  d->Base = f->destinationBase;
  d->PixelSize = f->destinationPixelSize;
  d->Stride = f->destinationStride;
  d->XStep = 1;
  d->YStep = 1;
  d->ChannelStep = f->destinationStep;
  *p = DibInfo{};
  p->Base = const_cast<BYTE*>(f->brushBase);
  p->Width = f->brushWidth;
  p->Height = f->brushHeight;
  p->PixelSize = f->brushPixelSize;
  p->Stride = f->brushStride;
  p->ChannelStep = f->brushStep;
  *m = DibInfo{};
  if (f->maskBase != nullptr) {
    m->SubByte = 1;
    m->PixelSize = 3;
    m->Base = const_cast<BYTE*>(f->maskBase);
    m->Width = f->brushWidth;
    m->Height = f->brushHeight;
    m->Stride = f->maskStride;
  }
  if (r != nullptr) {
    d->ClipRect = *r;
    p->ClipRect.left = m->ClipRect.left = f->phaseX;
    p->ClipRect.top = m->ClipRect.top = f->phaseY;
  }
}

}  // namespace

FillRoutine QueryFastFillFunction(FillInfo* info, FillRoutine routine, RowPlan* plan) {
  info->fastRows = nullptr;
  info->rows = nullptr;
  // The fill routines but the masked one apply the foreground operation everywhere.
  const ULONG foreground = info->rop4 & 0xFF;
  const bool masked = routine == VXPaintPatternMix;
  const ULONG rop4 = masked ? info->rop4 : (foreground << 8 | foreground);
  DibInfo d;
  DibInfo s{};
  DibInfo p;
  DibInfo m;
  FillOperands(info, nullptr, &d, &p, &m);
  if (!masked) m = DibInfo{};
  BltInfo blt{};
  BitBltRoutine rows = QueryFastBitBltFunction(&blt, &d, &s, &p, &m, rop4, plan);
  if (rows == nullptr) return nullptr;
  info->fastRows = rows;
  info->rows = plan;
  return FastPaintRows;
}

void FastPaintRows(const FillInfo* f, const RECTL* r) {
  DibInfo d;
  DibInfo s{};
  DibInfo p;
  DibInfo m;
  FillOperands(f, r, &d, &p, &m);
  BltInfo blt{};
  blt.Width = r->right - r->left;
  blt.Height = r->bottom - r->top;
  blt.Rows = f->rows;
  f->fastRows(&blt, &d, &s, &p, &m);
}
