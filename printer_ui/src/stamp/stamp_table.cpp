#include "stamp/stamp_table.h"

#include <cstring>

#include "stamp/stamp_attributes.h"

namespace {

// Copies a text of STAMP_TEXT_UNITS units, always terminated within them.
void CopyText(WCHAR* to, const WCHAR* from) {
  size_t n = 0;
  for (; n + 1 < STAMP_TEXT_UNITS && from[n] != 0; ++n) to[n] = from[n];
  for (; n < STAMP_TEXT_UNITS; ++n) to[n] = 0;
}

// The entry that an entry's content moves to: everything but its Number.
void MoveContent(StampInfo* to, const StampInfo& from) {
  const BYTE number = to->Number;
  *to = from;
  to->Number = number;
}

}  // namespace

bool IsUserStamp(BYTE number) { return number >= FIRST_USER_STAMP && number <= LAST_USER_STAMP; }

bool IsStampEntryInUse(const StampInfo& entry) { return entry.Text[0] != 0; }

const StampInfo* SearchWatermarkFile(const StampInfo* table, BYTE number, BOOL* builtIn) {
  if (builtIn != nullptr) *builtIn = 0;
  if (number == EDITED_STAMP) return nullptr;
  for (size_t i = 0; i < STAMP_ENTRY_COUNT; ++i) {
    if (table[i].Number == number && IsStampEntryInUse(table[i])) {
      if (builtIn != nullptr) *builtIn = i < FIRST_USER_STAMP ? 1 : 0;
      return &table[i];
    }
  }
  return nullptr;
}

StampInfo* SearchWatermarkFile(StampInfo* table, BYTE number, BOOL* builtIn) {
  return const_cast<StampInfo*>(
      SearchWatermarkFile(static_cast<const StampInfo*>(table), number, builtIn));
}

BOOL WatermarkToStampInfo(UiInfo* ui, const StampInfo* table, BYTE number) {
  const StampInfo* entry = SearchWatermarkFile(table, number, nullptr);
  if (entry == nullptr) return 0;
  CopyText(ui->StampText, entry->Text);
  CopyText(ui->StampFaceName, entry->FaceName);
  ui->StampStyle = StampStyleOf(entry->Bold, entry->Italic);
  ui->StampFontSize = entry->FontSize;
  if (const BYTE color = StampColorOf(*entry); color != 0) ui->StampColor = color;
  ui->StampPosition = entry->Position;
  ui->StampDensity = entry->Density;
  ui->StampAngle = entry->Angle;
  return 1;
}

BOOL StampInfoToWatermark(StampInfo* table, const UiInfo* ui, BYTE number) {
  StampInfo* entry = SearchWatermarkFile(table, number, nullptr);
  if (entry == nullptr && number < STAMP_ENTRY_COUNT) entry = &table[number];
  if (entry == nullptr) return 0;
  CopyText(entry->Text, ui->StampText);
  CopyText(entry->FaceName, ui->StampFaceName);
  entry->FontSize = ui->StampFontSize;
  entry->Bold = StampStyleIsBold(ui->StampStyle);
  entry->Italic = StampStyleIsItalic(ui->StampStyle);
  entry->Density = ui->StampDensity;
  entry->Angle = ui->StampAngle;
  entry->Position = ui->StampPosition;
  SetStampColorBytes(ui->StampColor, entry);
  entry->Reserved4 = 0;
  return 1;
}

int FirstFreeUserStamp(const StampInfo* table) {
  for (int i = FIRST_USER_STAMP; i <= LAST_USER_STAMP; ++i) {
    if (!IsStampEntryInUse(table[i])) return i;
  }
  return -1;
}

bool RemoveUserStamp(StampInfo* table, BYTE number) {
  BOOL builtIn = 0;
  const StampInfo* entry = SearchWatermarkFile(table, number, &builtIn);
  if (entry == nullptr || builtIn) return false;
  size_t at = static_cast<size_t>(entry - table);
  // Each later entry moves up until a free one has moved or the last entry is reached; the
  // last place moved from is then free.
  while (at < LAST_USER_STAMP) {
    const bool freeMoved = !IsStampEntryInUse(table[at + 1]);
    MoveContent(&table[at], table[at + 1]);
    ++at;
    if (freeMoved) break;
  }
  std::memset(table[at].Text, 0, sizeof table[at].Text);
  return true;
}
