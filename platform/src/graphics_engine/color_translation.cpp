// Translation objects: from one palette's pixel values to another's. Indexed sources get a
// table; direct sources are converted through the two palettes on each call.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "color_translation.h"
#include "platform/graphics_objects.h"

namespace {

// xlo is handed out by address and its pulXlate may point into table, so the instance must not
// move and table must not be resized once that pointer is set.
struct EngineXlate {
  XLATEOBJ xlo{};
  std::vector<ULONG> table;
  bool direct = false;    // converted through the palettes below
  bool palettes = false;  // source and destination are known
  engine::PaletteData source;
  engine::PaletteData destination;
};

// Lookups take it shared; adding and removing objects take it exclusively.
std::shared_mutex g_mutex;
std::unordered_map<const XLATEOBJ*, std::unique_ptr<EngineXlate>> g_xlates;
ULONG g_nextUniq = 1;

// Indexed palettes never match, since equal modes say nothing about their colours. Masks are
// compared only for PAL_BITFIELDS, as the other direct modes are fixed by the mode alone.
bool SameDirectFormat(const engine::PaletteData& a, const engine::PaletteData& b) {
  if (a.mode != b.mode || a.mode == PAL_INDEXED) return false;
  return a.mode != PAL_BITFIELDS ||
         (a.masks[0] == b.masks[0] && a.masks[1] == b.masks[1] && a.masks[2] == b.masks[2]);
}

// Colours have three bytes; the fourth byte of a 32-bit pixel is not part of its colour.
constexpr ULONG kColorBits = 0x00FFFFFF;

// Fallback that knows only the two types. Between RGB and BGR it swaps the outer bytes, 0x112233
// to 0x332211; other pairs pass unchanged apart from the cleared fourth byte.
ULONG TranslateByFields(const XLATEOBJ* pxlo, ULONG value) {
  bool rgbAndBgr = (pxlo->iSrcType == PAL_RGB && pxlo->iDstType == PAL_BGR) ||
                   (pxlo->iSrcType == PAL_BGR && pxlo->iDstType == PAL_RGB);
  if (!rgbAndBgr) return value & kColorBits;
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// The address is taken before the move and stays valid, because only ownership passes to the map.
// The caller must not hold g_mutex.
XLATEOBJ* Register(std::unique_ptr<EngineXlate> x) {
  XLATEOBJ* pxlo = &x->xlo;
  std::unique_lock lock(g_mutex);
  x->xlo.iUniq = g_nextUniq++;
  g_xlates[pxlo] = std::move(x);
  return pxlo;
}

}  // namespace

namespace engine {

// Settles the kind of translation once, testing trivial, table, palettes and field swap in that
// order. Palettes are copied, so later calls need no lock, but the table is only pointed to and
// the translation object must outlive the translator.
ColorTranslator::ColorTranslator(XLATEOBJ* pxlo) {
  if (pxlo == nullptr || (pxlo->flXlate & XO_TRIVIAL) != 0) return;
  if ((pxlo->flXlate & XO_TABLE) != 0 || pxlo->pulXlate != nullptr) {
    kind_ = Kind::kTable;
    table_ = pxlo->pulXlate;
    // An object flagged as a table but without one gets zero entries, so each value translates to
    // 0.
    entries_ = table_ != nullptr ? pxlo->cEntries : 0;
    return;
  }
  {
    std::shared_lock lock(g_mutex);
    auto it = g_xlates.find(pxlo);
    if (it != g_xlates.end() && it->second->direct) {
      kind_ = Kind::kPalettes;
      source_ = it->second->source;
      destination_ = it->second->destination;
      return;
    }
  }
  // Probes with 0xFF: a swap moves it to 0xFF0000, while any other result leaves the translator as
  // identity.
  if (TranslateByFields(pxlo, 0xFF) != 0xFF) kind_ = Kind::kSwapRedBlue;
}

ULONG ColorTranslator::operator()(ULONG value) const {
  switch (kind_) {
    case Kind::kIdentity: return value;
    case Kind::kTable: return value < entries_ ? table_[value] : 0;
    case Kind::kSwapRedBlue:
      return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    case Kind::kPalettes: {
      if (destination_.mode != PAL_INDEXED) return destination_.Encode(source_.Decode(value));
      // For indexed destinations each value is encoded once and remembered. This changes the
      // translator inside a const call without a lock, so threads need their own.
      auto it = nearest_.find(value);
      if (it != nearest_.end()) return it->second;
      ULONG index = destination_.Encode(source_.Decode(value));
      nearest_.emplace(value, index);
      return index;
    }
  }
  return value;
}

// On false, neither output has been written.
bool PalettesOfXlate(XLATEOBJ* pxlo, PaletteData* source, PaletteData* destination) {
  std::shared_lock lock(g_mutex);
  auto it = g_xlates.find(pxlo);
  if (it == g_xlates.end() || !it->second->palettes) return false;
  *source = it->second->source;
  *destination = it->second->destination;
  return true;
}

// Makes an independent copy that remains usable after the original is deleted, and also accepts
// objects that are not registered here.
XLATEOBJ* CloneXlate(XLATEOBJ* pxlo) {
  if (pxlo == nullptr) return nullptr;
  auto copy = std::make_unique<EngineXlate>();
  {
    std::shared_lock lock(g_mutex);
    auto it = g_xlates.find(pxlo);
    if (it != g_xlates.end()) {
      copy->table = it->second->table;
      copy->direct = it->second->direct;
      copy->palettes = it->second->palettes;
      copy->source = it->second->source;
      copy->destination = it->second->destination;
    }
  }
  // This also copies the original's pulXlate and iUniq. The pointer is redirected to the copy's
  // own table below, and Register assigns a new iUniq.
  copy->xlo = *pxlo;
  // An unregistered object had no table to take from the map, so its entries are read through its
  // pointer.
  if (copy->table.empty() && pxlo->pulXlate != nullptr) {
    copy->table.assign(pxlo->pulXlate, pxlo->pulXlate + pxlo->cEntries);
  }
  copy->xlo.pulXlate = copy->table.empty() ? nullptr : copy->table.data();
  copy->xlo.cEntries = static_cast<ULONG>(copy->table.size());
  return Register(std::move(copy));
}

}  // namespace engine

// Follows the same order of cases as ColorTranslator but looks the object up on each call. Unlike
// the translator's identity case, the trivial path clears the fourth byte.
ULONG XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) {
  if (pxlo == nullptr || (pxlo->flXlate & XO_TRIVIAL) != 0) return iColor & kColorBits;
  if ((pxlo->flXlate & XO_TABLE) != 0 || pxlo->pulXlate != nullptr) {
    return pxlo->pulXlate != nullptr && iColor < pxlo->cEntries ? pxlo->pulXlate[iColor] : 0;
  }
  {
    std::shared_lock lock(g_mutex);
    auto it = g_xlates.find(pxlo);
    if (it != g_xlates.end() && it->second->direct) {
      const EngineXlate& x = *it->second;
      return x.destination.Encode(x.source.Decode(iColor));
    }
  }
  return TranslateByFields(pxlo, iColor);
}

namespace platform {

// A null palette on either side, or the same handle on both, gives a trivial object. Two different
// handles must both be known, otherwise the result is null.
XLATEOBJ* CreateXlateObj(HPALETTE source, HPALETTE destination) {
  auto x = std::make_unique<EngineXlate>();
  if (source == nullptr || destination == nullptr) {
    x->xlo.flXlate = XO_TRIVIAL;
    return Register(std::move(x));
  }
  const bool known =
      engine::PaletteOf(source, &x->source) && engine::PaletteOf(destination, &x->destination);
  if (source == destination) {
    x->palettes = known;
    x->xlo.flXlate = XO_TRIVIAL;
    return Register(std::move(x));
  }
  if (!known) return nullptr;
  x->palettes = true;
  x->xlo.iSrcType = static_cast<USHORT>(x->source.mode);
  x->xlo.iDstType = static_cast<USHORT>(x->destination.mode);
  // An indexed source has few values, so each is translated in advance, one entry per palette
  // colour.
  if (x->source.mode == PAL_INDEXED) {
    x->table.resize(x->source.colors.size());
    for (ULONG i = 0; i < x->table.size(); ++i) {
      x->table[i] = x->destination.Encode(x->source.Decode(i));
    }
    x->xlo.flXlate = XO_TABLE;
    x->xlo.cEntries = static_cast<ULONG>(x->table.size());
    x->xlo.pulXlate = x->table.data();
  } else if (SameDirectFormat(x->source, x->destination)) {
    x->xlo.flXlate = XO_TRIVIAL;
  } else {
    // No flag and no table are set, so lookups find this object in the map and convert through its
    // palettes.
    x->direct = true;
  }
  return Register(std::move(x));
}

void DeleteXlateObj(XLATEOBJ* pxlo) {
  // Declared ahead of the lock so that the tables are freed once the lock is gone.
  std::unique_ptr<EngineXlate> doomed;
  std::unique_lock lock(g_mutex);
  auto it = g_xlates.find(pxlo);
  if (it == g_xlates.end()) return;
  doomed = std::move(it->second);
  g_xlates.erase(it);
}

}  // namespace platform
