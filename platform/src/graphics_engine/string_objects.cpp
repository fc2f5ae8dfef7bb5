// String objects: the glyph positions of a string, handed out all at once (pgp) or in
// batches through STROBJ_bEnum.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics_objects.h"
#include "platform/winddi.h"

namespace {

// The address of so is both the pointer callers hold and the registry key, and its pgp and pwszOrg
// point into glyphs and text. The object therefore must not move, nor its buffers change, once
// registered.
struct EngineString {
  STROBJ so{};
  std::vector<GLYPHPOS> glyphs;
  std::u16string text;
  size_t next = 0;
};

// Guards the registry and each string's next cursor.
std::mutex g_mutex;
std::unordered_map<const STROBJ*, std::unique_ptr<EngineString>> g_strings;

}  // namespace

void STROBJ_vEnumStart(STROBJ* pstro) {
  std::lock_guard lock(g_mutex);
  auto it = g_strings.find(pstro);
  if (it != g_strings.end()) it->second->next = 0;
}

// TRUE means that more batches remain, so the final glyphs come with FALSE and the caller must use
// *pc before testing the result.
BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos) {
  if (pc == nullptr || ppgpos == nullptr) return FALSE;
  *pc = 0;
  *ppgpos = nullptr;
  if (pstro == nullptr) return FALSE;
  std::lock_guard lock(g_mutex);
  auto it = g_strings.find(pstro);
  // A STROBJ not registered here can still hand out its own glyph array, all at once.
  if (it == g_strings.end()) {
    if (pstro->pgp != nullptr) {
      *pc = pstro->cGlyphs;
      *ppgpos = pstro->pgp;
    }
    return FALSE;
  }
  EngineString& s = *it->second;
  if (s.so.pgp != nullptr) {
    *pc = static_cast<ULONG>(s.glyphs.size());
    *ppgpos = s.glyphs.data();
    return FALSE;
  }
  // Once the end is reached n is 0, and the caller gets a null pointer and FALSE.
  size_t n = std::min<size_t>(platform::kGlyphBatch, s.glyphs.size() - s.next);
  *pc = static_cast<ULONG>(n);
  *ppgpos = n != 0 ? s.glyphs.data() + s.next : nullptr;
  s.next += n;
  return s.next < s.glyphs.size() ? TRUE : FALSE;
}

namespace platform {

STROBJ* CreateStringObject(const GLYPHPOS* glyphs, ULONG count, const RECTL* background,
                           BOOL givePositions, const WCHAR* text) {
  if (count != 0 && glyphs == nullptr) return nullptr;
  auto s = std::make_unique<EngineString>();
  s->glyphs.assign(glyphs, glyphs + count);
  s->so.cGlyphs = count;
  if (background != nullptr) s->so.rclBkGround = *background;
  // A null pgp is what sends STROBJ_bEnum down the batch path.
  s->so.pgp = givePositions && count != 0 ? s->glyphs.data() : nullptr;
  if (text != nullptr) {
    s->text = text;
    s->so.pwszOrg = s->text.data();
  }
  STROBJ* pstro = &s->so;
  std::lock_guard lock(g_mutex);
  g_strings[pstro] = std::move(s);
  return pstro;
}

void DeleteStringObject(STROBJ* pstro) {
  // Declared before the lock, so the string is freed after the mutex is released.
  std::unique_ptr<EngineString> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_strings.find(pstro);
  if (it == g_strings.end()) return;
  doomed = std::move(it->second);
  g_strings.erase(it);
}

}  // namespace platform
