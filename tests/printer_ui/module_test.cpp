// The built module as the spooler and applications load it: its entry points by name.
#include <gtest/gtest.h>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/printer_interface.h"
#include "platform/windef.h"
#include "printer_ui_fixture.h"

namespace {

using qdtest::TestPrinter;

TEST(PrinterInterfaceModule, ExportsItsEntryPointsAndNothingElse) {
  TestPrinter printer;
  std::u16string path = qdtest::Wide(qdtest::DriverDirectory() + "/RB3817ui.so");
  HMODULE module = LoadLibraryW(path.c_str());
  // An ASSERT, because the lookups and calls below need a loaded module.
  ASSERT_NE(module, nullptr);
  for (const char* name : {"DllInitialize", "DllMain", "DrvDocumentPropertySheets",
                           "DrvDevicePropertySheets", "DrvDeviceCapabilities", "DrvConvertDevMode",
                           "DrvPrinterEvent", "DevQueryPrintEx", "DrvDocumentEvent"}) {
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  }
  // These names belong to the driver's inner functions and data; finding one would mean that it
  // had become visible to whoever loads the module.
  for (const char* name :
       {"SetUiInfo", "DMStore", "WriteWatermarkData", "SetDefaultDEVMODE", "MyGetPrinterDriver",
        "QueryPapers", "OptionSheetProc", "globalprintdata", "dwContextHelpIDTable"}) {
    EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
  }

  // GetProcAddress returns an untyped address, so each cast must match the real signature of the
  // entry point.
  auto capabilities =
      reinterpret_cast<PFN_DrvDeviceCapabilities>(GetProcAddress(module, "DrvDeviceCapabilities"));
  std::u16string name = qdtest::Wide(TestPrinter::kName);
  // With a null output buffer DC_PAPERS returns the number of papers and copies nothing.
  EXPECT_EQ(capabilities(printer.handle(), name.data(), DC_PAPERS, nullptr, nullptr), 17u);
  auto query = reinterpret_cast<PFN_DevQueryPrintEx>(GetProcAddress(module, "DevQueryPrintEx"));
  // The query gets neither a devmode nor a buffer for an error text, and 1 means that the job may
  // print.
  DEVQUERYPRINT_INFO info{sizeof info, 1, printer.handle(), nullptr, nullptr, 0, 0};
  EXPECT_EQ(query(&info), 1);
  using DocumentEvent = INT (*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);
  auto event = reinterpret_cast<DocumentEvent>(GetProcAddress(module, "DrvDocumentEvent"));
  // The printer handle is the one real argument; the context and buffers are null, and even the
  // code 99 must be answered with 1.
  for (INT e : {1, 2, 5, 12, 99}) {
    EXPECT_EQ(event(printer.handle(), nullptr, e, 0, nullptr, 0, nullptr), 1) << e;
  }
  // The module is released last, because the function pointers taken from it are invalid
  // afterwards.
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
