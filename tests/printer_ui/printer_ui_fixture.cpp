/*
 * Sets up what the printer interface's tests work on, copying from the build's driver directory so
 * that a test can spoil files without touching the build. A UiInfoOf takes over the released
 * device description and gives it back through DestroyEpdInfo. The WIN.INI helpers ask for the
 * Windows directory on each call, so they follow whichever home is current, and a home must be set
 * up before they are used.
 */
#include "printer_ui_fixture.h"

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace qdtest {

DriverCopy::DriverCopy(const std::string& epdText, bool withRegistrationFiles) {
  const std::string build = DriverDirectory();
  WriteFileBytes(File("QD5293.epd"),
                 epdText.empty() ? ReadFileBytes(build + "/QD5293.epd") : epdText);
  if (withRegistrationFiles) {
    for (const char* name : {"QD5293stamp.dat", "QD5293color.dat"}) {
      WriteFileBytes(File(name), ReadFileBytes(build + "/" + name));
    }
  }
}

UiInfoOf::UiInfoOf(const TestPrinter& printer) : ui(std::make_unique<UiInfo>()) {
  ui->hPrinter = printer.handle();
  ui->Epd = printer.Model().release();
}

UiInfoOf::~UiInfoOf() { DestroyEpdInfo(ui->Epd); }

std::string WinIniPath() {
  WCHAR directory[1024];
  UINT n = GetWindowsDirectoryW(directory, 1024);
  return platform::ToUtf8(std::u16string_view(directory, n)) + "/WIN.INI";
}

void WriteWinIni(const std::string& text) { WriteFileBytes(WinIniPath(), text); }

std::string WinIniValue(const std::string& section, const std::string& key) {
  WCHAR value[256];
  std::u16string s = Wide(section);
  std::u16string k = Wide(key);
  std::u16string path = Wide(WinIniPath());
  DWORD n = GetPrivateProfileStringW(s.c_str(), k.c_str(), u"<absent>", value, 256, path.c_str());
  return platform::ToUtf8(std::u16string_view(value, n));
}

std::u16string Wide(const std::string& text) { return platform::ToUtf16(text); }

}  // namespace qdtest
