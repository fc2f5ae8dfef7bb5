// The two entries of the halftone user-interface module and its load entry.
#include <string>

#include "adjustment_dialog.h"
#include "platform/htui.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace {

// Null becomes an empty string, which as a caption makes the dialog keep its template's title.
std::u16string TextOf(LPCWSTR text) {
  return text == nullptr ? std::u16string() : std::u16string(text, platform::WideLength(text));
}

// Decimal digits are ASCII, so widening each char on its own gives correct UTF-16.
std::u16string Number(DWORD value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// What the defaults button restores: the standard values, which leave a picture unchanged.
COLORADJUSTMENT StandardColourAdjustment() {
  COLORADJUSTMENT standard{};
  // The defaults button copies the whole record, size included. Left at zero, it would reach the
  // caller on OK and fail the caSize check at the next call.
  standard.caSize = sizeof(COLORADJUSTMENT);
  // 10000 is a gamma of 1.0 in units of 1/10000. Members not set here stay zero from the
  // initialiser.
  standard.caRedGamma = standard.caGreenGamma = standard.caBlueGamma = 10000;
  standard.caReferenceBlack = 0;
  standard.caReferenceWhite = 10000;
  return standard;
}

}  // namespace

QD_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  // RunAdjustmentDialog returns -1 while this is null, so the dialog is available only between
  // attach and detach.
  if (reason == DLL_PROCESS_ATTACH) g_htuiModule = instance;
  if (reason == DLL_PROCESS_DETACH) g_htuiModule = nullptr;
  return TRUE;
}

QD_EXPORT LONG HTUI_DeviceColorAdjustmentW(LPWSTR deviceName, DEVHTADJDATA* data) {
  if (data == nullptr || data->pAdjHTInfo == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const bool colour = (data->DeviceFlags & DEVHTADJF_COLOR_DEVICE) != 0;
  // A copy held for the length of the call. Without a default record from the caller, the defaults
  // button goes back to the values the record had on entry.
  const DEVHTINFO defaults = data->pDefHTInfo != nullptr ? *data->pDefHTInfo : *data->pAdjHTInfo;
  AdjustmentRequest request;
  request.caption = TextOf(deviceName);
  request.description = Number(data->DeviceXDPI) + u" x " + Number(data->DeviceYDPI) +
                        (colour ? u" dpi, colour device" : u" dpi, monochrome device");
  request.table = DeviceHalftoneFields();
  // A device without the colour flag does not get the chromaticities of the six colours or the dye
  // mixes listed.
  request.monochrome = !colour;
  request.record = reinterpret_cast<BYTE*>(data->pAdjHTInfo);
  request.defaults = reinterpret_cast<const BYTE*>(&defaults);
  request.size = sizeof(DEVHTINFO);
  return RunAdjustmentDialog(request);
}

QD_EXPORT LONG HTUI_ColorAdjustmentW(LPWSTR callerTitle, HANDLE, LPWSTR pictureTitle,
                                     COLORADJUSTMENT* adjustment, BOOL monochromeOnly,
                                     BOOL updatePermission) {
  // The size must match exactly, because the field offsets are those of this COLORADJUSTMENT
  // layout.
  if (adjustment == nullptr || adjustment->caSize != sizeof(COLORADJUSTMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const COLORADJUSTMENT defaults = StandardColourAdjustment();
  AdjustmentRequest request;
  request.caption = TextOf(callerTitle);
  request.description = TextOf(pictureTitle);
  request.table = ColourAdjustmentFields();
  request.monochrome = monochromeOnly != FALSE;
  // Without permission the values can be viewed but not changed, and OK returns 0 just as Cancel
  // does.
  request.editable = updatePermission != FALSE;
  request.record = reinterpret_cast<BYTE*>(adjustment);
  request.defaults = reinterpret_cast<const BYTE*>(&defaults);
  request.size = sizeof(COLORADJUSTMENT);
  return RunAdjustmentDialog(request);
}
