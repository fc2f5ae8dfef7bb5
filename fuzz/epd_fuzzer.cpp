// The EPD parser and the device description model over arbitrary EPD text: the whole model
// (every section), the paper table alone (as `qd5293 decode` reads it), and the default job
// settings record built from the model. Texts are read in the ANSI code page 1252 for even
// input sizes and 932 (a multi-byte one) for odd sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/driver_services.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace {

void CheckList(const ListItem* head) {
  for (const ListItem* item = head; item != nullptr; item = item->next) {
    QD_FUZZ_CHECK(qdfuzz::Terminated(item->Label, sizeof item->Label / sizeof(WCHAR)));
  }
}

void CheckModel(const EpdInfo* model) {
  QD_FUZZ_CHECK(qdfuzz::Terminated(model->DeviceName, EPD_DEVICE_NAME_UNITS));
  for (const auto& name : model->ModuleName) {
    QD_FUZZ_CHECK(qdfuzz::Terminated(name, EPD_MODULE_NAME_UNITS));
  }
  auto* writable = const_cast<EpdInfo*>(model);
  for (LONG id = 1; id <= 30; ++id) {
    if (ListItem** head = LogicalList(writable, id)) CheckList(*head);
  }
  // Paper codes are 16-bit in the job settings record; every entry with such a code is found.
  for (const PhysicalPaper* p = model->PaperInfoList; p != nullptr; p = p->next) {
    if (p->PaperId == static_cast<SHORT>(p->PaperId)) {
      QD_FUZZ_CHECK(GetPaperInfo(model, p->PaperId) != nullptr);
    }
  }
  const PrivateDevmode& defaults = model->DefaultDevmode.dmPrivate;
  QD_FUZZ_CHECK(qdfuzz::Terminated(defaults.PaperChangeMessage, 5));
  QD_FUZZ_CHECK(qdfuzz::Terminated(defaults.UserInfomationMessage, 17));
}

EpdInfo* Parse(const std::u16string& path, LONG sections) {
  HANDLE file = OpenTextFile(path.c_str());
  QD_FUZZ_CHECK(file != nullptr);
  EpdInfo* model = FillEpdInfo(file, sections);
  CloseTextFile(file);
  QD_FUZZ_CHECK(model != nullptr);
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = qdfuzz::TempPath("input.epd");
  static const std::u16string widePath = qdfuzz::Utf16(path);
  qdfuzz::WriteFile(path, data, size);
  qdfuzz::UseCodePage(size % 2 == 0 ? 1252 : 932);

  EpdInfo* model = Parse(widePath, EPD_READ_ALL);
  CheckModel(model);
  // No printer: the record comes from the model alone.
  DriverDevmode record;
  QD_FUZZ_CHECK(SetDefaultDEVMODE(&record, model, 1) == 1);
  QD_FUZZ_CHECK(IsPrivateDevmodeValid(&record.dmPrivate));
  DestroyEpdInfo(model);

  // The other sections are passed over line by line.
  model = Parse(widePath, EPD_READ_PHYSICAL);
  CheckModel(model);
  DestroyEpdInfo(model);
  return 0;
}
