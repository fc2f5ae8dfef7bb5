/*
 * Turns a compact list of control ranges into the flat table WinHelp expects, and opens the help
 * file with it. The table is built entirely at compile time: PairCount gives its size, BuildTable
 * fills it, and a public pointer exposes it. At run time, AnswerHelpRequest takes the window in
 * question from the message and passes it to ShowHelp, which finds the file and makes the call.
 */
#include "sheets/context_help.h"

#include <array>
#include <cstddef>

#include "shared/driver_services.h"
#include "shared/epd.h"

namespace {

// Controls [first, last] share a help context.
struct HelpRange {
  DWORD first;
  DWORD last;
  DWORD context;
};

// Both ends of a range are included. A control that appears in no range, such as 1009, has no
// entry in the finished table.
constexpr HelpRange kHelpRanges[] = {
    // Paper page
    {1001, 1002, 1},
    {1003, 1004, 2},
    {1005, 1006, 3},
    {1007, 1008, 4},
    {1010, 1012, 8},
    {1015, 1016, 9},
    {1017, 1017, 10},
    {1018, 1018, 11},
    {1019, 1019, 12},
    {1020, 1022, 5},
    {1023, 1024, 6},
    {1025, 1026, 13},
    // Colour page
    {1501, 1501, 401},
    {1502, 1502, 410},
    {1503, 1503, 411},
    {1504, 1504, 412},
    {1505, 1505, 413},
    {1506, 1506, 414},
    {1507, 1507, 415},
    {1508, 1508, 414},
    {1509, 1509, 410},
    {1510, 1510, 411},
    {1511, 1511, 412},
    {1512, 1512, 413},
    {1513, 1513, 414},
    {1514, 1515, 402},
    {1516, 1517, 405},
    {1518, 1518, 403},
    {1519, 1519, 404},
    {1520, 1521, 405},
    {1522, 1522, 416},
    {1523, 1523, 407},
    {1525, 1525, 416},
    {1526, 1526, 408},
    {1527, 1527, 409},
    // Stamp dialog
    {2001, 2002, 901},
    {2003, 2004, 909},
    {2005, 2005, 910},
    {2006, 2006, 911},
    {2007, 2007, 912},
    {2008, 2009, 902},
    {2010, 2011, 903},
    {2012, 2014, 904},
    {2015, 2016, 905},
    {2017, 2018, 906},
    {2019, 2020, 907},
    {2021, 2022, 908},
    // Option page
    {2501, 2502, 801},
    {2503, 2503, 814},
    {2504, 2504, 815},
    {2505, 2505, 816},
    {2506, 2507, 817},
    {2511, 2512, 802},
    {2513, 2513, 803},
    {2514, 2514, 804},
    {2515, 2515, 805},
    {2516, 2516, 806},
    {2517, 2517, 807},
    {2518, 2518, 808},
    {2519, 2519, 809},
    {2520, 2520, 818},
    {2521, 2521, 811},
    {2522, 2522, 819},
    {2523, 2523, 812},
    {2524, 2524, 813},
    // About page
    {3001, 3001, 1001},
    // Print detail dialog
    {3501, 3515, 201},
    {3516, 3518, 202},
    {3519, 3519, 9},
    {3520, 3528, 204},
    {3530, 3530, 205},
    {3531, 3532, 206},
    {3533, 3533, 1004},
    {3534, 3534, 202},
    // Print mode dialog
    {4002, 4004, 301},
    // Custom size dialog
    {4501, 4505, 101},
    {4506, 4510, 102},
    {4511, 4513, 103},
    {4514, 4516, 104},
    // Colour adjustment page
    {5001, 5003, 501},
    {5007, 5012, 503},
    {5013, 5018, 504},
    {5019, 5024, 505},
    {5025, 5043, 506},
    {5044, 5045, 502},
    {5046, 5046, 1004},
    {5047, 5047, 506},
    // Density page
    {5501, 5507, 601},
    {5508, 5523, 602},
    {5524, 5524, 1004},
    // Colour registration dialog
    {6001, 6002, 701},
    {6003, 6004, 702},
    {6005, 6005, 703},
    {6006, 6006, 704},
    {6007, 6007, 706},
    {6008, 6008, 705},
    // OK and Cancel of every dialog
    {1, 1, 1002},
    {2, 2, 1003},
};

// Counted separately because the array's size must be known before it can be filled. The range
// 1020 to 1022 counts as 1022 - 1020 + 1 = 3 pairs.
constexpr size_t PairCount() {
  size_t n = 0;
  for (const HelpRange& r : kHelpRanges) n += r.last - r.first + 1;
  return n;
}

// Two values for each control, plus two for the closing pair, which the zero initialisation
// provides.
constexpr std::array<DWORD, 2 * PairCount() + 2> BuildTable() {
  std::array<DWORD, 2 * PairCount() + 2> table{};
  size_t at = 0;
  for (const HelpRange& r : kHelpRanges) {
    // The range {1015, 1016, 9} becomes the four values 1015, 9, 1016, 9.
    for (DWORD id = r.first; id <= r.last; ++id) {
      table[at++] = id;
      table[at++] = r.context;
    }
  }
  return table;  // the last pair stays (0, 0)
}

constexpr std::array<DWORD, 2 * PairCount() + 2> kHelpTable = BuildTable();

}  // namespace

const DWORD* const dwContextHelpIDTable = kHelpTable.data();

void ShowHelp(HWND window, const UiInfo* ui, UINT command, const DWORD* table) {
  // Without device data there is no help file name to look up, so the request ends quietly, as it
  // does when the path cannot be built.
  if (ui == nullptr || ui->Epd == nullptr) return;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(ui->hPrinter, path, EpdModuleFileName(ui->Epd, EpdModule::HelpModule))) {
    return;
  }
  // For both commands, WinHelp takes the control's window and the table's address, and looks up
  // the control's number in the table itself.
  WinHelpW(window, path, command, reinterpret_cast<ULONG_PTR>(table));
}

BOOL AnswerHelpRequest(const UiInfo* ui, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
    if (help != nullptr) {
      // The control comes from HELPINFO here, while WM_CONTEXTMENU carries its window in wParam.
      ShowHelp(static_cast<HWND>(help->hItemHandle), ui, HELP_WM_HELP, dwContextHelpIDTable);
    }
    // TRUE means the message was dealt with, even if no help could be opened.
    return TRUE;
  }
  if (message == WM_CONTEXTMENU) {
    ShowHelp(reinterpret_cast<HWND>(wParam), ui, HELP_CONTEXTMENU, dwContextHelpIDTable);
    return TRUE;
  }
  return FALSE;
}
