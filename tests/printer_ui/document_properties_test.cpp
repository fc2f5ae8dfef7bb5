// Job settings asked for without user interface, with the paper choice carried over from a
// sheet that "Microsoft Word" showed.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "module/entry_points.h"
#include "module/win_ini.h"
#include "platform/compstui.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/winddiui.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"

namespace {

using qdtest::TestPrinter;

// Prepares a 2000-byte output filled with 0xAB, larger than the 1268-byte record, so that a test
// can see whether anything was written.
class DocumentProperties : public ::testing::Test {
 protected:
  DocumentProperties() : name_(qdtest::Wide(TestPrinter::kName)) {
    SetDefaultDEVMODE(&defaults_, printer_.Model().get(), 0);
    output_.assign(2000, 0xAB);
  }
  // The header points into the fixture's members and stays valid for the whole test. A test may
  // announce fewer bytes than the buffer really has, which checks the size handling without an
  // overrun.
  DOCUMENTPROPERTYHEADER Header(DWORD mode, DEVMODEW* input, DWORD outputBytes = 2000) {
    return {sizeof(DOCUMENTPROPERTYHEADER),
            0,
            printer_.handle(),
            name_.data(),
            input,
            reinterpret_cast<DEVMODEW*>(output_.data()),
            outputBytes,
            mode};
  }
  // A null sheet information pointer selects the call without user interface; the header then
  // travels in the second argument.
  LONG Call(DOCUMENTPROPERTYHEADER& header) {
    return DrvDocumentPropertySheets(nullptr, reinterpret_cast<LONG_PTR>(&header));
  }
  const DriverDevmode& Output() const {
    return *reinterpret_cast<const DriverDevmode*>(output_.data());
  }

  TestPrinter printer_;
  std::u16string name_;
  DriverDevmode defaults_{};
  std::vector<BYTE> output_;
};

// The answer is the size of the full record, 1268, in both the return value and cbOut, and the
// call counts as a query when the mode is 0 or when DM_COPY comes without a buffer.
TEST_F(DocumentProperties, WithoutModeOrOutputOnlyTheSizeIsAnswered) {
  const std::vector<BYTE> before = output_;
  DOCUMENTPROPERTYHEADER header = Header(0, nullptr);
  EXPECT_EQ(Call(header), 1268);
  EXPECT_EQ(header.cbOut, 1268u);
  EXPECT_EQ(output_, before);
  header = Header(DM_COPY, nullptr);
  header.pdmOut = nullptr;
  header.cbOut = 0;
  EXPECT_EQ(Call(header), 1268);
  EXPECT_EQ(header.cbOut, 1268u);
}

TEST_F(DocumentProperties, CopiesTheSettledSettingsInTheCallersFormat) {
  DOCUMENTPROPERTYHEADER header = Header(DM_COPY, nullptr);
  ASSERT_EQ(Call(header), 1);
  EXPECT_EQ(std::memcmp(&Output(), &defaults_, sizeof defaults_), 0);

  DriverDevmode input = defaults_;
  input.dmPublic.dmCopies = 3;
  input.dmPublic.dmFields = DM_COPIES;
  header = Header(DM_UPDATE | DM_COPY, &input.dmPublic);
  ASSERT_EQ(Call(header), 1);
  EXPECT_EQ(Output().dmPublic.dmCopies, 3);
  EXPECT_EQ(Output().dmPublic.dmSize, 220);

  // An earlier-version record gets its answer in its own format.
  std::vector<BYTE> earlier(192, 0);
  // The record is 188 public and 4 private bytes, 192 together, and the answer is recognised by
  // the same two sizes.
  auto* old = reinterpret_cast<DEVMODEW*>(earlier.data());
  old->dmSpecVersion = 0x0320;
  old->dmDriverVersion = 0x0351;
  old->dmSize = 188;
  old->dmDriverExtra = 4;
  header = Header(DM_COPY, old);
  ASSERT_EQ(Call(header), 1);
  EXPECT_EQ(Output().dmPublic.dmSize, 188);
  EXPECT_EQ(Output().dmPublic.dmDriverExtra, 4);
}

TEST_F(DocumentProperties, FailsWhenTheOutputCannotHoldTheRecordOrTheCallIsUnknown) {
  DOCUMENTPROPERTYHEADER header = Header(DM_COPY, nullptr, 1000);
  EXPECT_EQ(Call(header), -1);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(header.cbOut, 1268u) << "the size needed";

  EXPECT_EQ(DrvDocumentPropertySheets(nullptr, 0), -1);
  // A sheet step of a reason the service does not have, or for a sheet never created.
  PROPSHEETUI_INFO info{};
  // UserData stays zero from the initialisation, so a sheet step finds no state to work on.
  info.cbSize = sizeof info;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  for (WORD reason : {PROPSHEETUI_REASON_GET_INFO_HEADER, PROPSHEETUI_REASON_SET_RESULT, WORD{9}}) {
    info.Reason = reason;
    EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1) << reason;
  }
}

// A stored 13 replaces an input paper of 9 or 1 or a missing record, while input 8 is kept; in
// those cases the key is reset to 0. Text that is no number or a number too large for a SHORT,
// such as 70000, is ignored and left in place.
TEST_F(DocumentProperties, APaperChosenUnderWordReachesItsNextRequestOnce) {
  struct Case {
    const char* key;          // [Select Paper] Paper Type before; null: absent
    std::optional<SHORT> in;  // the input record's paper size; none: no input record
    SHORT out;                // the output's paper size
    const char* keyAfter;
  } cases[] = {
      {"13", 9, 13, "0"},     {"13", 1, 13, "0"},          {"13", std::nullopt, 13, "0"},
      {"13", 8, 8, "0"},      {nullptr, 9, 9, "<absent>"}, {"0", 9, 9, "0"},
      {"NONE", 9, 9, "NONE"}, {"B5", 9, 9, "B5"},          {"70000", 9, 9, "70000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.key != nullptr ? c.key : "(absent)") << ", input " << (c.in ? *c.in : -1));
    // Rewriting the file per case keeps one case's reset key from reaching the next.
    qdtest::WriteWinIni(c.key != nullptr ? std::string("[Select Paper]\nPaper Type=") + c.key + "\n"
                                         : std::string());
    DriverDevmode input = defaults_;
    if (c.in) {
      // The paper size is held in both parts of the record, so both are set.
      input.dmPublic.dmPaperSize = *c.in;
      input.dmPrivate.PaperSize = *c.in;
    }
    DOCUMENTPROPERTYHEADER header = Header(DM_COPY, c.in ? &input.dmPublic : nullptr);
    ASSERT_EQ(Call(header), 1);
    EXPECT_EQ(Output().dmPublic.dmPaperSize, c.out);
    EXPECT_EQ(qdtest::WinIniValue("Select Paper", "Paper Type"), c.keyAfter);
  }
}

TEST_F(DocumentProperties, TheSheetsChoiceIsWrittenAsDecimalText) {
  ASSERT_TRUE(WriteSelectPaper(13));
  EXPECT_EQ(qdtest::WinIniValue("Select Paper", "Paper Type"), "13");
  // Reading the choice does not use it up; the request that follows does, and then 0 is read.
  EXPECT_EQ(ReadSelectPaper(), 13);
  DOCUMENTPROPERTYHEADER header = Header(DM_COPY, &defaults_.dmPublic);
  ASSERT_EQ(Call(header), 1);
  EXPECT_EQ(Output().dmPublic.dmPaperSize, 13);
  EXPECT_EQ(ReadSelectPaper(), 0);
}

}  // namespace
