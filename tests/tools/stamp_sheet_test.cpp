// The stamp dialog and the print detail dialog through qd5293 sheet, as a user runs them:
// the settings they give, the stamp file they write, and a chosen stamp printed and decoded.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "files.h"
#include "shared/devmode.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

using qdtest::Script;

// Runs the real program with a home and a working directory made anew for each test. The runs
// within a test share both, so a file written by one command can be given to the next by its path.
class StampSheet : public ::testing::Test {
 protected:
  Result Run(const std::string& arguments) {
    // Every run writes its errors to the same file; RunTool reads it back before returning, so
    // r.err belongs to that run alone.
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"));
  }
  static nlohmann::json Fields(const Result& r) {
    // Parsing throws on output that is not JSON, so callers assert the exit status first and show
    // the error output when it is not 0.
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "ok");
    return j["record"]["fields"];
  }
  // A driver directory of the test's own: the build's files, the stamp file a copy.
  std::string DriverCopy() {
    namespace fs = std::filesystem;
    const std::string copy = dir_.File("driver");
    fs::create_directory(copy);
    for (const auto& entry : fs::directory_iterator(qdtest::DriverDirectory())) {
      const fs::path target = fs::path(copy) / entry.path().filename();
      // The sheet writes to the stamp file. Through a link that write would land in the build's
      // own file, so this one is a real copy, while the others can be linked.
      if (entry.path().filename() == "QD5293stamp.dat") {
        fs::copy_file(entry.path(), target);
      } else {
        // A relative link target is resolved from the directory that holds the link, not from the
        // working directory, so the path is made absolute.
        fs::create_symlink(fs::absolute(entry.path()), target);
      }
    }
    return copy;
  }
  std::string File(const std::string& name) { return dir_.File(name); }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

// The stamp file is a plain array of StampInfo records, and entry counts from 0. Entry 10 starts
// at byte 10 * sizeof(StampInfo).
std::string EntryText(const std::string& file, int entry) {
  StampInfo stamp{};
  EXPECT_EQ(file.size(), STAMP_FILE_SIZE);
  // Copied out rather than cast, as the bytes of a string need not be aligned for StampInfo.
  std::memcpy(&stamp, file.data() + entry * sizeof stamp, sizeof stamp);
  std::string text;
  // The loop ends at the array's bound too, so a text that fills the field without a closing zero
  // is read whole.
  for (WCHAR unit : stamp.Text) {
    if (unit == 0) break;
    // Each unit is cut to one byte, which keeps ASCII texts only; a stamp with other letters would
    // need a real conversion.
    text.push_back(static_cast<char>(unit));
  }
  return text;
}

TEST_F(StampSheet, AnEditedSuppliedStampIsTheJobsWithTheEntryItCameFrom) {
  Result r = Run("sheet --json --script '" + Script("stamp_edit.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fields = Fields(r);
  EXPECT_EQ(fields["Stamp"], 1);
  // An edited stamp travels in the job's own StampData: StampText is then 255 and StampBaseNumber
  // keeps the entry it started from. For a registered stamp, as in the next test, it is the other
  // way round: StampText 10 and StampBaseNumber 255.
  EXPECT_EQ(fields["StampText"], 255);
  EXPECT_EQ(fields["StampBaseNumber"], 3);
  EXPECT_EQ(fields["StampData.Text"], "MY STAMP");
  EXPECT_EQ(fields["StampData.Angle"], 35);
  EXPECT_EQ(fields["StampData.Density"], 15);
  EXPECT_EQ(fields["StampData.FontSize"], 60) << "the rest is entry 3's";
}

TEST_F(StampSheet, RegisteredModifiedAndDeletedStampsAreWrittenToTheStampFile) {
  const std::string driver = DriverCopy();
  // Read before the run, as the sheet changes this file; it serves below as the reference for both
  // the copy and the build's file.
  const std::string before = qdtest::ReadFileBytes(driver + "/QD5293stamp.dat");
  Result r = Run("sheet --driver '" + driver + "' --json --script '" +
                 Script("stamp_register.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fields = Fields(r);
  EXPECT_EQ(fields["StampText"], 10);
  EXPECT_EQ(fields["StampBaseNumber"], 255);
  EXPECT_EQ(fields["StampData.ColorGreen"], 255) << "the second stamp, moved up into entry 10";
  EXPECT_EQ(fields["StampData.Position"], 1);
  const std::string after = qdtest::ReadFileBytes(driver + "/QD5293stamp.dat");
  EXPECT_EQ(EntryText(after, 10), "CONFIDENTIAL");
  // Deleting closes the gap: the stamp from entry 11 moved to 10, so 11 must be empty rather than
  // hold a second copy.
  EXPECT_EQ(EntryText(after, 11), "");
  // Compares entries 0 to 9 as raw bytes, so a change in any of their fields shows, not just in
  // the text.
  EXPECT_EQ(after.substr(0, 10 * sizeof(StampInfo)), before.substr(0, 10 * sizeof(StampInfo)))
      << "the supplied entries stay";
  EXPECT_EQ(qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293stamp.dat"), before)
      << "the build's own stamp file is untouched";
}

struct Picture {
  png_uint_32 width = 0, height = 0;
  std::vector<std::vector<uint8_t>> rows;  // RGB
};

// Gives true only for 8-bit RGB, the one layout in which the caller's three bytes per pixel hold.
// Other formats are read but answered with false.
bool ReadRgbPng(const std::string& path, Picture* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error functions given, libpng reports an error by jumping back here, so this branch
  // frees its structures and closes the file for every failure below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const bool rgb =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  // The row size comes from libpng and not from width * 3, so a row of another format also fits
  // its buffer.
  out->rows.assign(out->height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : out->rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return rgb;
}

// The stamp chosen in the dialog (blue, solid, bottom left) is in the job settings the sheet
// writes; printed with them and decoded, the page carries it there and nowhere else.
TEST_F(StampSheet, AStampChosenInTheDialogPrintsWhereAndAsItWasChosen) {
  // Three runs are chained through files: the sheet writes settings.bin, print turns it into
  // page.prn, and decode draws that as pages/page-1.png.
  const std::string settings = File("settings.bin");
  Result r = Run("sheet --script '" + Script("stamp_print.sheet") + "' -o " + settings);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string data = File("page.prn");
  r = Run("print --blank 1 --devmode " + settings + " -o " + data);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("decode --json -o " + File("pages") + " " + data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["pages"].size(), 1u);
  EXPECT_GT(report["pages"][0]["image_commands"].get<int>(), 0);

  Picture page;
  ASSERT_TRUE(ReadRgbPng(File("pages/page-1.png"), &page));
  ASSERT_GT(page.width, 4000u) << "an A4 sheet at 600 dpi";
  size_t blue = 0, other = 0;
  // The box starts inside out, so the first blue pixel sets all four edges. With no blue at all,
  // left stays at the page width and the check on it fails.
  png_uint_32 left = page.width, right = 0, top = page.height, bottom = 0;
  for (png_uint_32 y = 0; y < page.height; ++y) {
    const uint8_t* row = page.rows[y].data();
    for (png_uint_32 x = 0; x < page.width; ++x) {
      const int red = row[3 * x], green = row[3 * x + 1], b = row[3 * x + 2];
      if (red == 255 && green == 255 && b == 255) continue;
      // The limits leave room for colours slightly changed by lossy coding; what is neither pure
      // white nor clearly blue counts as other.
      if (b > 200 && red < 100 && green < 100) {
        ++blue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(blue, 100000u) << "a solid 72-point stamp";
  // Allows one stray pixel to twenty blue ones: with 200000 blue, fewer than 10000 others.
  EXPECT_LT(other, blue / 20) << "blue, apart from the edges of the coded blocks";
  // On a page of 4960 by 7016 dots the stamp must begin left of 620, end before 3720, start below
  // row 6139 and reach past row 6577.
  EXPECT_LT(left, page.width / 8) << "at the left";
  EXPECT_LT(right, page.width * 3 / 4);
  EXPECT_GT(top, page.height * 7 / 8) << "at the bottom";
  EXPECT_GT(bottom, page.height * 15 / 16);
}

TEST_F(StampSheet, PrintTakesAJobSettingsFileAndSetsFieldsOnlyInAWholeRecord) {
  ASSERT_EQ(Run("devmode defaults -o " + File("defaults.bin")).status, 0);
  // The converted file stands for an earlier record version. It is refused together with --set and
  // accepted without it, which shows that the option is the reason and not the file.
  ASSERT_EQ(
      Run("devmode convert " + File("defaults.bin") + " --mode 351 -o " + File("old.bin")).status,
      0);
  Result r =
      Run("print --blank 1 --devmode " + File("old.bin") + " --set Stamp=1 -o " + File("a.prn"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("old.bin: --set needs a whole record of this driver"), std::string::npos)
      << r.err;
  r = Run("print --blank 1 --devmode " + File("old.bin") + " -o " + File("b.prn"));
  EXPECT_EQ(r.status, 0) << "an earlier version goes to the driver as an application's: " << r.err;
  r = Run("print --blank 1 --devmode " + File("missing.bin") + " -o " + File("c.prn"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.bin: cannot be read"), std::string::npos) << r.err;
}

// Through the paper page, which opens the print detail dialog with its detail button.
TEST_F(StampSheet, ThePrintDetailDialogFromThePaperPage) {
  Result r = Run("sheet --json --script '" + Script("print_detail.sheet") + "'");
  // Only this one message skips the test; any other failure goes on to the assertion below and is
  // reported.
  if (r.status != 0 && r.err.find("the sheet has no page 1000") != std::string::npos) {
    GTEST_SKIP() << "the sheet has no paper page yet";
  }
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fields = Fields(r);
  EXPECT_EQ(fields["Layout"], 3);
  EXPECT_EQ(fields["Layout2Order"], 3);
  EXPECT_EQ(fields["BindingValue"], 5);
  EXPECT_EQ(fields["LayoutFrame"], 1) << "the frame switched on in the cancelled dialog";
}

}  // namespace
