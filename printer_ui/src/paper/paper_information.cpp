/*
 * Builds and draws the list that sums up colour, resolution, toner and stamp settings on the paper
 * page. The lines are made in two passes over the same label order: the first puts bare labels
 * into the list box, the second reads each label back and replaces it by label plus value taken
 * from UiInfo. Drawing then takes the finished text from the list box and splits it into two
 * columns. The second pass needs a fresh first pass before it, since it appends to whatever text
 * it finds.
 */
#include "paper/paper_information.h"

#include <algorithm>
#include <iterator>

#include "paper/paper_page_controls.h"
#include "platform/wingdi.h"

namespace {

enum : UINT {
  kColourLabel = 116,
  kBaseColourLabel = 117,
  kResolutionLabel = 118,
  kBlackRemovalLabel = 123,
  kSmoothingLabel = 124,
  kTonerSaveLabel = 129,
  kStampLabel = 125,
  kMonochrome = 128,
  kAutomatic = 130,
  kSeparator = 131,
  kBlackRemovalOn = 132,
  kBlackRemovalOff = 133,
  kOn = 134,
  kOff = 135,
  kResolution300Enhanced = 119,
  kResolution300 = 120,
  kResolution600 = 121,
};

// The order here is the order of the lines, and the element count sizes the label arrays below, so
// a new label needs only its entry here and a case in InformationValue.
constexpr UINT kEveryLabel[] = {kColourLabel,       kBaseColourLabel, kResolutionLabel,
                                kBlackRemovalLabel, kSmoothingLabel,  kTonerSaveLabel,
                                kStampLabel};

constexpr BYTE kCustomColour = 16;
constexpr BYTE kMonochromeColour = 5;
constexpr BYTE kAutomaticColour = 0;
constexpr BYTE kNotRegistered = 255;
constexpr size_t kNoRegisteredEntry = 16;  // its name labels the choice of no registered setting

// A finished line takes at most one space, 255 label characters, 255 value characters and the
// terminator, 512 units, which fits the 2 * 256 + 1 = 513 units of the line buffers.
constexpr int kLineUnits = 256;

// The lines of the list, in order.
int InformationLabels(const UiInfo* ui, UINT (&labels)[std::size(kEveryLabel)]) {
  int n = 0;
  for (UINT label : kEveryLabel) {
    // Leaving this line out moves the later ones up: resolution is at index 1 without it and at
    // index 2 with it. Both passes call this function so that index and label agree.
    if (label == kBaseColourLabel && ui->ColorMode != kCustomColour) continue;
    labels[n++] = label;
  }
  return n;
}

// Stops at the terminator, after most characters, or when out is full, whichever comes first, so a
// fixed array that is filled to its end can be a source. The terminator is written in every case,
// so units must be at least 1.
void CopyText(LPWSTR out, size_t units, LPCWSTR text, size_t most) {
  size_t n = 0;
  while (n + 1 < units && n < most && text[n] != 0) {
    out[n] = text[n];
    ++n;
  }
  out[n] = 0;
}

void ListLabel(LPWSTR out, size_t units, const ListItem* list, LONG value) {
  out[0] = 0;
  for (const ListItem* item = list; item != nullptr; item = item->next) {
    if (item->Value == value) {
      CopyText(out, units, item->Label, std::size(item->Label));
      return;
    }
  }
}

void LoadText(const UiInfo* ui, UINT id, LPWSTR out, size_t units) {
  // LoadStringW may find no string, and the buffer then still holds an empty text.
  out[0] = 0;
  LoadStringW(ui->hResource, id, out, static_cast<int>(units));
}

// The value of a line; empty when there is none to show.
void InformationValue(const UiInfo* ui, UINT label, LPWSTR out, size_t units) {
  out[0] = 0;
  switch (label) {
    case kColourLabel:
      if (ui->ColorMode == kCustomColour) {
        // The value 255 is turned into entry 16, whose name stands for no registered setting;
        // other values are used as the index directly. The bound check below leaves the text empty
        // for an index outside the table.
        const size_t entry =
            ui->CustomColorMode == kNotRegistered ? kNoRegisteredEntry : ui->CustomColorMode;
        if (entry < COLOR_ENTRY_COUNT) {
          const CustomColorData& colour = ui->ColorTable[entry];
          CopyText(out, units, colour.Name, std::size(colour.Name));
        }
      } else if (ui->ColorMode == kMonochromeColour) {
        LoadText(ui, kMonochrome, out, units);
      } else if (ui->ColorMode == kAutomaticColour) {
        LoadText(ui, kAutomatic, out, units);
      } else {
        ListLabel(out, units, ui->Epd->BaseColorList, ui->ColorMode);
      }
      break;
    case kBaseColourLabel:
      ListLabel(out, units, ui->Epd->BaseColorList, ui->WorkColor.BaseColor);
      break;
    case kResolutionLabel:
      // Resolution holds negative codes here, not dots per inch; a value other than these three
      // leaves the line without a value.
      if (ui->Resolution == -4) LoadText(ui, kResolution600, out, units);
      if (ui->Resolution == -3) LoadText(ui, kResolution300Enhanced, out, units);
      if (ui->Resolution == -2) LoadText(ui, kResolution300, out, units);
      break;
    case kBlackRemovalLabel:
      LoadText(ui, ui->BGUCR == 1 ? kBlackRemovalOn : kBlackRemovalOff, out, units);
      break;
    case kSmoothingLabel: LoadText(ui, ui->Smoothing == 1 ? kOn : kOff, out, units); break;
    case kTonerSaveLabel: LoadText(ui, ui->TonerSave == 1 ? kOn : kOff, out, units); break;
    case kStampLabel:
      if (ui->Stamp == 1) {
        CopyText(out, units, ui->StampText, std::size(ui->StampText));
      } else {
        LoadText(ui, kOff, out, units);
      }
      break;
    default: break;
  }
}

int Length(LPCWSTR text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

void InfoTytleMenuLink(HWND page, UiInfo* ui) {
  // Emptying the list drops the values of the previous run, so InfoSetMenuLink starts again from
  // bare labels.
  SendDlgItemMessageW(page, INFORMATION_LIST, LB_RESETCONTENT, 0, 0);
  UINT labels[std::size(kEveryLabel)];
  const int count = InformationLabels(ui, labels);
  for (int i = 0; i < count; ++i) {
    WCHAR text[kLineUnits];
    LoadText(ui, labels[i], text, kLineUnits);
    SendDlgItemMessageW(page, INFORMATION_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

void InfoSetMenuLink(HWND page, UiInfo* ui) {
  UINT labels[std::size(kEveryLabel)];
  // The smaller of the two counts keeps the index inside both the label array and the list. LB_ERR
  // is -1, which makes the loop run zero times.
  const int count = std::min<int>(
      InformationLabels(ui, labels),
      static_cast<int>(SendDlgItemMessageW(page, INFORMATION_LIST, LB_GETCOUNT, 0, 0)));
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<WPARAM>(i);
    WCHAR line[2 * kLineUnits + 1];
    line[0] = u' ';
    line[1] = 0;
    const LRESULT length = SendDlgItemMessageW(page, INFORMATION_LIST, LB_GETTEXTLEN, at, 0);
    // The length leaves out the terminator, so up to 255 characters plus the terminator go in
    // after the leading space. A longer label is skipped and the line starts with the space alone.
    if (length >= 0 && length < kLineUnits) {
      SendDlgItemMessageW(page, INFORMATION_LIST, LB_GETTEXT, at,
                          reinterpret_cast<LPARAM>(line + 1));
    }
    WCHAR value[kLineUnits];
    InformationValue(ui, labels[i], value, kLineUnits);
    const int used = Length(line);
    CopyText(line + used, std::size(line) - static_cast<size_t>(used), value, kLineUnits);
    // A list box has no message that changes an item's text, so the item is deleted and put in
    // again at the same index. LB_INSERTSTRING does not sort, which keeps the order.
    SendDlgItemMessageW(page, INFORMATION_LIST, LB_DELETESTRING, at, 0);
    SendDlgItemMessageW(page, INFORMATION_LIST, LB_INSERTSTRING, at,
                        reinterpret_cast<LPARAM>(line));
  }
}

void ShowInfomation(HWND page, UiInfo* ui, const DRAWITEMSTRUCT* item) {
  // An empty list box asks for drawing with an itemID of -1, for instance to show the focus; there
  // is no line to draw then.
  if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
  HDC dc = item->hDC;
  // Zero means not measured yet. The width is taken with the font selected in the item's device
  // context and kept in UiInfo until InitPage resets it.
  if (ui->InfoLabelWidth == 0) {
    for (UINT label : kEveryLabel) {
      WCHAR text[kLineUnits];
      LoadText(ui, label, text, kLineUnits);
      SIZE extent{0, 0};
      if (GetTextExtentPoint32W(dc, text, Length(text), &extent)) {
        ui->InfoLabelWidth = std::max<LONG>(ui->InfoLabelWidth, extent.cx);
      }
    }
  }
  WCHAR line[2 * kLineUnits + 1];
  line[0] = 0;
  const LRESULT length =
      SendDlgItemMessageW(page, INFORMATION_LIST, LB_GETTEXTLEN, item->itemID, 0);
  if (length < 0 || length >= static_cast<LRESULT>(std::size(line))) return;
  SendDlgItemMessageW(page, INFORMATION_LIST, LB_GETTEXT, item->itemID,
                      reinterpret_cast<LPARAM>(line));
  // Room for one character and the terminator, so only the first character of the string counts as
  // the separator.
  WCHAR separator[2] = {};
  LoadText(ui, kSeparator, separator, std::size(separator));
  const int total = Length(line);
  // With no separator loaded or none in the line, split ends at total and the line is drawn in one
  // piece. With the separator at index 7 of a 12-character line, 7 characters go to the label
  // column and 5 to the value column; a label width of 80 starts the latter 83 units from the left
  // edge.
  int split = 0;
  while (split < total && (separator[0] == 0 || line[split] != separator[0])) ++split;

  if (ui->hInfoBrush != nullptr) FillRect(dc, &item->rcItem, ui->hInfoBrush);
  const COLORREF colour = SetTextColor(dc, RGB(0, 0, 0));
  const int mode = SetBkMode(dc, TRANSPARENT);
  const UINT align = SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
  TextOutW(dc, item->rcItem.left, item->rcItem.bottom, line, split);
  if (split < total) {
    TextOutW(dc, item->rcItem.left + ui->InfoLabelWidth + 3, item->rcItem.bottom, line + split,
             total - split);
  }
  // The device context belongs to the list box, so the settings changed above are put back before
  // returning.
  SetTextAlign(dc, align);
  SetBkMode(dc, mode);
  SetTextColor(dc, colour);
}
