// The tone table of the grey path, read from the printer's gamma-table file by the step of the
// settings, the toner-save half when asked, and the straight table when there is none to read.
#include <gtest/gtest.h>

#include <memory>

#include "files.h"
#include "hooks/gamma_table.h"
#include "spool_hooks_support.h"

namespace {

class GammaTable : public ::testing::Test {
 protected:
  void SetUp() override {
    epd = CreateEpdInfo(printer.handle(), nullptr, EPD_READ_MODULE);
    ASSERT_NE(epd, nullptr);
    context->printer = printer.handle();
    context->epd = epd;
    ASSERT_EQ(file.size(), GAMMA_TABLE_COUNT * GAMMA_TABLE_SIZE);
  }
  void TearDown() override { DestroyEpdInfo(epd); }

  std::string Loaded() const {
    return std::string(reinterpret_cast<const char*>(context->gammaTable), GAMMA_TABLE_SIZE);
  }
  std::string FileTable(int index) const {
    return file.substr(static_cast<size_t>(index) * GAMMA_TABLE_SIZE, GAMMA_TABLE_SIZE);
  }
  static std::string Straight() {
    std::string table;
    for (int i = 0; i < 256; ++i) table += static_cast<char>(i);
    return table;
  }

  qdtest::TempHome home;
  qdtest::StoredPrinter printer{"Gamma Printer", "", ""};
  EpdInfo* epd = nullptr;
  std::unique_ptr<SplContext> context = std::make_unique<SplContext>();
  std::string file = qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293gamma.dat");
};

TEST_F(GammaTable, TheStepAndTonerSaveChooseTheTable) {
  struct Case {
    LONG gammaEnable;
    SHORT step;
    LONG tonerSave;
    int table;  // index in the file; -1: the straight table
  } cases[] = {
      {0, 5, 0, 10},      {1, -10, 0, 0}, {1, 10, 0, 20},  {1, 3, 1, 21 + 13},
      {0, 7, 1, 21 + 10}, {1, 11, 0, -1}, {1, -11, 1, -1}, {1, 0, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gamma " + std::to_string(c.gammaEnable) + ", step " + std::to_string(c.step) +
                 ", toner save " + std::to_string(c.tonerSave));
    context->settings.dmPrivate.CustomColor1.GammaEnable = c.gammaEnable;
    context->settings.dmPrivate.CustomColor1.GammaStep = c.step;
    context->settings.dmPrivate.TonerSave = c.tonerSave;
    LoadGammaTable(context.get());
    std::string expected = c.table < 0 ? Straight() : FileTable(c.table);
    // Toner save never prints the darkest tone at full strength.
    if (c.tonerSave == 1) expected[0] = expected[1];
    EXPECT_EQ(Loaded(), expected);
  }
}

TEST_F(GammaTable, AFileThatCannotBeReadGivesTheStraightTable) {
  std::u16string missing = u"QD5293missing.dat";
  std::copy(missing.c_str(), missing.c_str() + missing.size() + 1,
            epd->ModuleName[EpdModule::GammaTableModule - 2]);
  LoadGammaTable(context.get());
  EXPECT_EQ(Loaded(), Straight());
}

}  // namespace
