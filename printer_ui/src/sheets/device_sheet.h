// The device property sheet (DrvDevicePropertySheets): the About page of a printer, as the
// printers folder shows it. Every device sheet of the process works on globalprintdata.
#pragma once

#include "state/ui_info.h"

extern UiInfo globalprintdata;
