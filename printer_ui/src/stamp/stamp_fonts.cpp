// The face list of the stamp dialog: the TrueType families installed for the screen.
#include "stamp/stamp_dialog.h"

int pfnEnumFontProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM parameter) {
  const auto* ui = reinterpret_cast<const UiInfo*>(parameter);
  if (ui == nullptr || ui->hFontDlg == nullptr || font == nullptr) return 0;
  // Vertical faces ("@" and the family) are for vertical writing, which the stamp is not.
  if ((fontType & TRUETYPE_FONTTYPE) == 0 || font->lfFaceName[0] == u'@') return 1;
  WCHAR face[LF_FACESIZE + 1] = {};
  for (size_t i = 0; i < LF_FACESIZE && font->lfFaceName[i] != 0; ++i)
    face[i] = font->lfFaceName[i];
  if (SendDlgItemMessageW(ui->hFontDlg, STAMP_FACE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(face)) == CB_ERR) {
    SendDlgItemMessageW(ui->hFontDlg, STAMP_FACE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
  }
  return 1;
}

void FillFaceList(HWND dialog, UiInfo* ui) {
  SendDlgItemMessageW(dialog, STAMP_FACE, CB_RESETCONTENT, 0, 0);
  ui->hFontDlg = dialog;
  HDC screen = GetDC(nullptr);
  LOGFONTW every{};
  every.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(screen, &every, pfnEnumFontProc, reinterpret_cast<LPARAM>(ui), 0);
  ReleaseDC(nullptr, screen);
  ui->hFontDlg = nullptr;
}
