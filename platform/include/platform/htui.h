// The system's halftone user-interface module "htui" (htui.so in the system directory): the
// dialogs in which a user adjusts the colour adjustment of a picture and the halftone
// description of a device. Callers load it by name and find its two entries with
// GetProcAddress; a missing module or entry means the adjustment is not offered.
#pragma once

#include "platform/halftone.h"
#include "platform/types.h"

inline constexpr const WCHAR* HTUI_LIBRARY_FILE = u"htui.so";

// What the device adjustment edits: the device's halftone description in pAdjHTInfo, with
// pDefHTInfo as the values its defaults button restores (both given by the caller; only
// pAdjHTInfo is written, and only when the user confirms).
struct DEVHTADJDATA {
  DWORD DeviceFlags;
  DWORD DeviceXDPI;
  DWORD DeviceYDPI;
  DEVHTINFO* pDefHTInfo;
  DEVHTINFO* pAdjHTInfo;
};

inline constexpr DWORD DEVHTADJF_COLOR_DEVICE = 0x1;
inline constexpr DWORD DEVHTADJF_ADDITIVE_DEVICE = 0x2;

// Both entries answer 1 when the user confirmed the values (they are then in the caller's
// record), 0 when the user cancelled, and a negative value when the dialog could not be shown
// or the record is unusable (last error set).
//
// HTUI_ColorAdjustmentW(caller title, picture or null, picture title or null, adjustment,
// monochrome only, update permission): without update permission the values are shown only.
using PFN_HTUI_ColorAdjustmentW = LONG (*)(LPWSTR callerTitle, HANDLE defaultPicture,
                                           LPWSTR pictureTitle, COLORADJUSTMENT* adjustment,
                                           BOOL monochromeOnly, BOOL updatePermission);
// HTUI_DeviceColorAdjustmentW(device name, record).
using PFN_HTUI_DeviceColorAdjustmentW = LONG (*)(LPWSTR deviceName, DEVHTADJDATA* data);
