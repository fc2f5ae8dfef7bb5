/*
 * Picks one 256-byte tone table from the printer's gamma file by gamma step and toner-save
 * setting, and copies it into the job's context. SavePaperInfo calls it for the grey print modes,
 * so the settings must already be in the context by then.
 */
#include "hooks/gamma_table.h"

#include "platform/kernel32.h"
#include "shared/driver_services.h"

namespace {

bool ReadGammaFile(SplContext* context, DWORD offset, BYTE* table) {
  const WCHAR* name = EpdModuleFileName(context->epd, EpdModule::GammaTableModule);
  if (name == nullptr || name[0] == 0) return false;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(context->printer, path, name)) return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD read = 0;
  // A short read counts as a failure, so a file that ends inside the wanted table is not used in
  // part.
  bool ok = SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
            ReadFile(file, table, GAMMA_TABLE_SIZE, &read, nullptr) && read == GAMMA_TABLE_SIZE;
  CloseHandle(file);
  return ok;
}

}  // namespace

void LoadGammaTable(SplContext* context) {
  const PrivateDevmode& p = context->settings.dmPrivate;
  LONG step = p.CustomColor1.GammaEnable != 0 ? p.CustomColor1.GammaStep : 0;
  bool tonerSave = p.TonerSave == 1;
  BYTE table[GAMMA_TABLE_SIZE];
  bool read = false;
  if (step >= -GAMMA_STEP_LIMIT && step <= GAMMA_STEP_LIMIT) {
    // Step -10 starts at byte 0, step 0 at 10 * 256 = 2560 and step +10 at 5120; toner save adds
    // 5376, so step 0 is then read at 7936. The range check above keeps the sum from going
    // negative before the cast.
    DWORD offset = static_cast<DWORD>(step + GAMMA_STEP_LIMIT) * GAMMA_TABLE_SIZE;
    if (tonerSave) offset += GAMMA_TONER_SAVE_OFFSET;
    read = ReadGammaFile(context, offset, table);
  }
  if (!read) {
    for (DWORD i = 0; i < GAMMA_TABLE_SIZE; ++i) table[i] = static_cast<BYTE>(i);
  }
  if (tonerSave) table[0] = table[1];
  for (DWORD i = 0; i < GAMMA_TABLE_SIZE; ++i) context->gammaTable[i] = table[i];
}
