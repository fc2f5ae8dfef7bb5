// qd5293 print and spool-dump, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "files.h"
#include "pdf_objects.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/spool_records.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

// Each test has its own printer home and scratch directory. Run starts the tool on that home, so a
// printer saved by AddPrinter is found by the tool, and the default printer made by one test does
// not show up in another.
class PrintCommand : public ::testing::Test {
 protected:
  // `environment`: further VARIABLE=value words in front of the command.
  Result Run(const std::string& arguments, const std::string& environment = "") {
    // The tool's error text is collected in stderr.txt inside the scratch directory, so a test
    // must not use that name for a file of its own, and a listing of the directory can include it.
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"), environment);
  }
  std::string File(const std::string& name) { return dir_.File(name); }
  nlohmann::json Dump(const std::string& file) {
    // For streams the dump accepts. The status check is not fatal, since gtest's ASSERT macros
    // cannot be used in a function that returns a value; if the output is no JSON, parse throws
    // and the test fails there.
    Result r = Run("spool-dump --json " + file);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
  // A printer of the build's driver directory whose printer data name a spool-side module
  // (none when empty).
  void AddPrinter(const std::string& name, const std::string& module) {
    platform::PrinterRecord record{name,         "QD5293",      qdtest::DriverDirectory(),
                                   "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
    // Without the entry the printer has no spool-side module, and its jobs come out as the record
    // stream even without --raw-spool.
    if (!module.empty()) {
      std::u16string wide = platform::ToUtf16(module);
      const auto* bytes = reinterpret_cast<const BYTE*>(wide.c_str());
      // REG_SZ data are UTF-16 with the terminating null: "missing.so" has 10 characters, so 22
      // bytes are stored.
      record.data["SPLUserModePrinterDriver"] = {
          REG_SZ, std::vector<BYTE>(bytes, bytes + (wide.size() + 1) * 2)};
    }
    // A failure here leaves only this helper; the calling test carries on and fails at its next
    // check.
    ASSERT_TRUE(platform::SavePrinter(record, nullptr));
  }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

// Keeps one entry per record, unnamed data included, so a position in the result is also the index
// in dump["records"].
std::vector<std::string> Names(const nlohmann::json& dump) {
  std::vector<std::string> names;
  for (const auto& r : dump["records"]) {
    names.push_back(r["name"].is_null() ? "<data>" : r["name"].get<std::string>());
  }
  return names;
}

TEST_F(PrintCommand, HelpDocumentsEveryOption) {
  Result r = Run("print --help");
  ASSERT_EQ(r.status, 0);
  for (const char* option :
       {"--test-page", "--blank", "-o FILE", "--printer", "--devmode FILE", "--set FIELD=VALUE",
        "--raw-spool", "--name", "--help", "--pages", "--fit", "--fill", "--actual-size"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  // Status 2 stands for a command line that cannot be used, as against 1 for a job that fails.
  EXPECT_EQ(Run("print --test-page --blank 1 -o x").status, 2) << "one document at a time";
  EXPECT_EQ(Run("print --blank 0 -o x").status, 2);
  EXPECT_EQ(Run("print --blank two -o x").status, 2);
  EXPECT_EQ(Run("print --blank 1 --frobnicate").status, 2);
}

TEST_F(PrintCommand, WithoutADocumentTheTestPageIsPrinted) {
  const std::string out = File("test.spl");
  Result r = Run("print --raw-spool -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = Dump(out);
  EXPECT_TRUE(dump["error"].is_null());
  auto names = Names(dump);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ENDPAGE***"), 2) << "the test page's two pages";
  EXPECT_GT(std::count(names.begin(), names.end(), "COLORIMAGE"), 20) << "drawn bands";
  EXPECT_GT(std::count(names.begin(), names.end(), "BLACKTEXT*"), 5)
      << "the default mode 5 has black text";
  // The job name is the third record, after the devmode and the paper information.
  EXPECT_EQ(dump["records"][2]["jobName"], "QD5293 test page");
  // The printer stream of the same page, to standard output, is the same each time.
  r = Run("print --test-page --name T");
  ASSERT_EQ(r.status, 0) << r.err;
  // The size check keeps the comparison below from passing on two empty or cut-off outputs.
  EXPECT_GT(r.out.size(), 100000u);
  // This run leaves out --test-page, so equality shows both that the output repeats and that the
  // test page is the default document. The fixed job name rules out a difference from the title.
  EXPECT_EQ(Run("print --name T").out, r.out);
}

// The spool side codes the groups of a band on several threads; the printer data of the test
// page (colour and black text at 600 dpi, compressed) are those of one thread coding group
// after group.
TEST_F(PrintCommand, CodingThreadsLeaveThePrinterDataAsTheyAre) {
  const Result one = Run("print --name T", "QD5293_CODING_THREADS=1");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_GT(one.out.size(), 100000u);
  const Result five = Run("print --name T", "QD5293_CODING_THREADS=5");
  ASSERT_EQ(five.status, 0) << five.err;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary streams on a mismatch;
  // the sizes are enough to start looking.
  EXPECT_TRUE(one.out == five.out)
      << "the two differ (" << one.out.size() << " and " << five.out.size() << " bytes)";
}

TEST_F(PrintCommand, BlankPagesOnTheDefaultPrinterAsARawSpoolStream) {
  std::string out = File("blank.spl");
  Result r = Run("print --blank 2 --raw-spool --name Letters -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("printer list --json");
  auto printers = nlohmann::json::parse(r.out);
  // The home starts empty, so the one printer listed must have been made by the print run above.
  ASSERT_EQ(printers.size(), 1u) << "the default printer is made on first use";
  EXPECT_EQ(printers[0]["name"], "QD5293");
  EXPECT_EQ(printers[0]["printerData"]["SPLUserModePrinterDriver"]["value"], "RB3817um.so");

  auto dump = Dump(out);
  EXPECT_TRUE(dump["error"].is_null());
  // The dump accounts for the whole file, with no bytes left over after the last record.
  EXPECT_EQ(dump["bytes"], std::filesystem::file_size(out));
  auto names = Names(dump);
  // The order of these first records is what the fixed indices 0, 1 and 2 below rely on.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"DEVMODE***", "PAPERINFO*", "JOBNAME***", "SATRTDOC**"}));
  EXPECT_EQ(names.back(), "ENDDOC****");
  EXPECT_EQ(std::count(names.begin(), names.end(), "ENDPAGE***"), 2);
  // A document has one STARTPAGE* however many pages follow, so pages have to be counted by
  // ENDPAGE***.
  EXPECT_EQ(std::count(names.begin(), names.end(), "STARTPAGE*"), 1);
  EXPECT_EQ(dump["records"][2]["jobName"], "Letters");
  EXPECT_EQ(dump["records"][1]["paperInfo"]["Resolution"], 600);
  EXPECT_EQ(dump["records"][0]["devmode"]["dmDeviceName"], "QD5293");

  // The same stream to standard output.
  r = Run("print --blank 2 --raw-spool --name Letters");
  ASSERT_EQ(r.status, 0) << r.err;
  // Byte equality also shows that no message of the tool gets mixed into the stream on standard
  // output.
  EXPECT_EQ(r.out, qdtest::ReadFileBytes(out));
}

TEST_F(PrintCommand, SettingsByFieldNameAreValidatedByTheDriver) {
  std::string out = File("set.spl");
  // These fields are given by name and pass through the driver before the stream is written, so
  // the records show what the driver made of them and not just what was typed.
  Result r = Run("print --blank 1 --raw-spool -o " + out +
                 " --set dmCopies=3 --set dmOrientation=2 --set dmColor=1 --set Resolution=-2"
                 " --set Stamp=1 --set WhitePaper=1 --set CustomColor1.Lightness=-4");
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = Dump(out);
  const auto& devmode = dump["records"][0]["devmode"];
  EXPECT_EQ(devmode["dmCopies"], 3);
  EXPECT_EQ(devmode["dmOrientation"], 2);
  // ColorMode is not among the settings given, so its value can only come from the driver
  // following dmColor=1.
  EXPECT_EQ(devmode["ColorMode"], 5) << "monochrome reconciles the colour mode";
  // Monochrome with Resolution -2 selects print mode 8.
  EXPECT_EQ(dump["records"][1]["paperInfo"]["PrintMode"], 8);
  auto names = Names(dump);
  EXPECT_NE(std::find(names.begin(), names.end(), "WATERMARK*"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "BLACKIMAGE"), names.end());

  // Copies beyond the device's range are not taken: the default stays.
  r = Run("print --blank 1 --raw-spool -o " + out + " --set dmCopies=5000");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Dump(out)["records"][0]["devmode"]["dmCopies"], 1);
}

TEST_F(PrintCommand, BadSettingsAreRefusedByName) {
  // A setting without the FIELD=VALUE form is a usage error with status 2; a well-formed one with
  // an unknown field or a value that does not fit gives 1. The stamp text has 64 characters, one
  // more than the field holds beside its terminating null.
  struct Case {
    const char* set;
    int status;
    const char* message;
  } cases[] = {
      {"Bogus=1", 1, "no field 'Bogus'"},
      {"dmCopies=99999", 1, "dmCopies: 99999 does not fit"},
      {"Layout=x", 1, "Layout: \"x\" is not a number"},
      {"dmCopies", 2, "FIELD=VALUE"},
      {"StampData.Text=0123456789012345678901234567890123456789012345678901234567890123", 1,
       "StampData.Text: the text holds at most 63 characters"},
  };
  for (const Case& c : cases) {
    std::string out = File("refused.spl");
    // The single quotes pass each setting to the tool as one word.
    Result r = Run("print --blank 1 --raw-spool -o " + out + " --set '" + c.set + "'");
    EXPECT_EQ(r.status, c.status) << c.set;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The cases share one file name, so a file left by one case would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(PrintCommand, FailedJobLeavesNoOutputFile) {
  // The module is looked for only when the job needs the spool side, so this run must go without
  // --raw-spool to reach the failure.
  AddPrinter("Broken", "missing.so");
  std::string out = File("failed.spl");
  Result r = Run("print --blank 1 --printer Broken -o " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot load the spool-side module"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));

  // With --raw-spool the spool-side module is out of play, and the failure comes from the graphics
  // driver refusing the paper.
  r = Run("print --blank 1 --raw-spool --set PrintPaper=123 -o " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("DrvEnablePDEV failed"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  // Looks for names that begin with the output's name, which also catches a temporary file with a
  // suffix added; the exists checks above would miss one.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("failed.spl", 0), std::string::npos)
        << "no partial file: " << entry.path();
  }

  r = Run("print --blank 1 --printer Nobody -o " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no printer named 'Nobody'"), std::string::npos) << r.err;

  // A device whose EPD file gives a paper a printable width no paper has is refused, by file
  // and line, before any output.
  namespace fs = std::filesystem;
  const fs::path driver = File("driver");
  fs::create_directory(driver);
  // The other driver files are linked, but the EPD file is left out: a link would make the write
  // below go through to the build's own copy and spoil it for other tests.
  for (const auto& entry : fs::directory_iterator(qdtest::DriverDirectory())) {
    if (entry.path().filename() != "QD5293.epd") {
      fs::create_symlink(entry.path(), driver / entry.path().filename());
    }
  }
  std::string epd = qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293.epd");
  const size_t a4 = epd.find("PaperSize   9   2100   2970    2362");
  // The entry is matched with its exact spacing. If the EPD file is laid out differently, the test
  // stops here instead of altering the wrong place.
  ASSERT_NE(a4, std::string::npos);
  // 35 is the length of the text searched for, so the whole entry is swapped and the rest of the
  // line stays.
  epd.replace(a4, 35, "PaperSize   9   2100   2970    2000000000");
  // The line number is one more than the newlines before the entry. Working it out keeps the
  // expected message right when lines are added to the EPD file.
  const long line = 1 + std::count(epd.begin(), epd.begin() + static_cast<long>(a4), '\n');
  qdtest::WriteFileBytes((driver / "QD5293.epd").string(), epd);
  // The record differs from the usual one in its name and in its driver directory, which is the
  // altered copy.
  platform::PrinterRecord record{"Huge",       "QD5293",      driver.string(),
                                 "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
  ASSERT_TRUE(platform::SavePrinter(record, nullptr));
  r = Run("print --blank 1 --printer Huge -o " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("QD5293.epd: line " + std::to_string(line) +
                       ": paper PrintableWidth 2000000000 is outside 0 to 18000"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(PrintCommand, PrinterWithoutSpoolModuleWritesTheRecordStream) {
  AddPrinter("Plain", "");
  std::string out = File("plain.spl");
  Result r = Run("print --blank 1 --printer Plain -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  // The dump can read the output and finds its closing record, which printer commands would not
  // give.
  EXPECT_EQ(Names(Dump(out)).back(), "ENDDOC****");
}

TEST_F(PrintCommand, SpoolDumpReportsBrokenStreamsWithTheirOffset) {
  std::string good = File("good.spl");
  // Monochrome with a stamp on otherwise blank paper makes the driver write image records, which
  // the last two broken streams below need.
  ASSERT_EQ(Run("print --blank 1 --raw-spool --set dmColor=1 --set Resolution=-2 --set Stamp=1"
                " --set WhitePaper=1 -o " +
                good)
                .status,
            0);
  const std::string bytes = qdtest::ReadFileBytes(good);
  Result r = Run("spool-dump " + good);
  ASSERT_EQ(r.status, 0) << r.err;
  // 1268 is the size of the job settings after the record name, and the offsets used for cutting
  // below build on it.
  EXPECT_NE(r.out.find("DEVMODE***        1268"), std::string::npos) << r.out.substr(0, 400);
  EXPECT_NE(r.out.find("IMAGESIZE*"), std::string::npos);

  const size_t image = bytes.find("IMAGESIZE*");
  ASSERT_NE(image, std::string::npos);
  // Record names take 10 bytes, so the first record ends at 10 + 1268 = 1278: a cut at 600 falls
  // inside the settings, and 1278 + 4 leaves four bytes of the next name. IMAGESIZE* has 8 bytes
  // of data, so the image's name lies from image + 18 to image + 28; NEXTBAND** is just as long
  // and replaces it without moving what follows. The last case keeps that name and 100 bytes of
  // the image.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"cut in the job settings", bytes.substr(0, 600), "DEVMODE*** at offset 0 needs 1268"},
      {"cut in a record name", bytes.substr(0, 1278 + 4), "in the middle of a record name"},
      {"no end of document", bytes.substr(0, bytes.size() - 10), "without ENDDOC****"},
      {"image name missing", bytes.substr(0, image + 18) + "NEXTBAND**" + bytes.substr(image + 28),
       "where IMAGESIZE* announced an image record"},
      {"image cut", bytes.substr(0, image + 18 + 10 + 100), "BLACKIMAGE at offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qdtest::WriteFileBytes(File("broken.spl"), c.bytes);
    r = Run("spool-dump " + File("broken.spl"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("at offset"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Run is used here because Dump expects status 0. A broken stream still gives valid JSON, with
    // the reason in "error", while the exit status remains 1.
    r = Run("spool-dump --json " + File("broken.spl"));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(nlohmann::json::parse(r.out)["error"].is_null());
  }
  r = Run("spool-dump " + File("nowhere.spl"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(File("nowhere.spl")), std::string::npos) << r.err;
}

TEST_F(PrintCommand, SpoolDumpShowsPassThroughDataAsSuch) {
  std::string stream;
  // Names fill their 10 bytes without a terminating null, so the length is passed to append
  // explicitly.
  auto name = [&](LONG id) {
    char n[10];
    QueryUmpdCommandName(n, sizeof n, id);
    stream.append(n, 10);
  };
  name(SpoolRecord::StartDoc);
  // These 9 bytes begin no known record name, so the dump has to show them as data up to the next
  // name.
  stream += "\x1b%-12345X";
  name(SpoolRecord::EndPage);
  stream += "abc";
  name(SpoolRecord::EndDoc);
  qdtest::WriteFileBytes(File("data.spl"), stream);
  auto dump = Dump(File("data.spl"));
  // SATRTDOC** is spelled this way in the stream itself; correcting the spelling here would break
  // the match.
  EXPECT_EQ(Names(dump), (std::vector<std::string>{"SATRTDOC**", "<data>", "ENDPAGE***", "<data>",
                                                   "ENDDOC****"}));
  EXPECT_EQ(dump["records"][1]["bytes"], 9);
  EXPECT_EQ(dump["records"][1]["hex"], "1b252d313233343558");
}

// Two blank pages through the whole set: the graphics driver writes the record stream, the
// spool-side processor and the command module turn it into printer commands.
TEST_F(PrintCommand, BlankPagesComeOutAsThePrintersCommandStream) {
  std::string out = File("blank.prn");
  // Paper 8 is A3, and its width and length are in tenths of a millimetre: 2970 by 4200 is 297 by
  // 420 mm.
  Result r = Run("print --blank 2 -o " + out +
                 " --set dmCopies=3 --set dmOrientation=2 --set dmPaperSize=8"
                 " --set dmPaperWidth=2970 --set dmPaperLength=4200");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string data = qdtest::ReadFileBytes(out);
  // The document's start commands, in the order of the command table, then per page the
  // end-of-page planes (black only: nothing was drawn) and a form feed, then the end of job.
  const std::string esc = "\x1b";
  // The escape character is joined on as a separate string because a hex escape takes in the hex
  // digits after it: "\x1bE003" in one literal would not be ESC followed by E003.
  const std::string start = esc + "VQD5293" + esc + "Z0" + esc + "a0" + esc + "E003" + esc + "F0" +
                            esc + "A2" + esc + "Q0,    ," + esc + "R0,                ," + esc +
                            "B0" + esc + "C1" + esc + "D1" + esc + "O042" + esc +
                            "S0,09728,06784," + esc + "T0,000," + esc + "b0";
  // Fatal, so that a short or empty output is reported as such before its beginning is compared.
  ASSERT_GE(data.size(), start.size());
  EXPECT_EQ(data.substr(0, start.size()), start)
      << "copies 3 (E003), A3 (A2), landscape (C1), colour 600 dpi with black text (O042), "
         "image 9728 x 6784 pixels";
  const std::string pageEnd = esc + "U1000\f";
  size_t first = data.find(pageEnd);
  ASSERT_NE(first, std::string::npos);
  // The search resumes behind the first match, so one page end cannot be counted twice.
  EXPECT_NE(data.find(pageEnd, first + pageEnd.size()), std::string::npos) << "two pages";
  EXPECT_EQ(data.substr(data.size() - 2), esc + "G");

  // The virtual printer reads the stream strictly and agrees.
  r = Run("decode --json -o " + File("pages") + " " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_EQ(report["jobs"][0]["settings"]["copies"], 3);
  EXPECT_EQ(report["jobs"][0]["settings"]["paper"]["code"], 8);
  EXPECT_EQ(report["jobs"][0]["settings"]["orientation"], "landscape");
  for (const auto& page : report["pages"]) {
    EXPECT_TRUE(page["complete"].get<bool>());
    // Blank pages are complete without a single image command, since the end-of-page commands are
    // enough.
    EXPECT_EQ(page["image_commands"], 0);
  }
}

// A PDF of A4 pages, each with a block of one colour (r g b in 0..1, as PDF writes them).
std::string BlockPdf(const std::vector<std::string>& colours) {
  // Object n of the PDF is objects[n - 1]. The page tree is object 2 and stays empty until the
  // page numbers are known.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (const std::string& colour : colours) {
    // The rectangle spans 100 to 495 across and 300 to 600 up, well inside the 595 by 842 point
    // page.
    const std::string content = colour + " rg 100 300 395 300 re f";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    // The content stream was added last, so the size at this point is its object number. The first
    // colour gives content 3 and page 4, the next 5 and 6.
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                      std::to_string(objects.size()) + " 0 R >>");
    // Taken after the page is added, so the size is now the page's own number, "4 0 R " for the
    // first one.
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(colours.size()) + " >>";
  return qdtest::PdfOfObjects(objects);
}

bool HasPlane(const nlohmann::json& page, const char* plane) {
  return std::find(page["planes"].begin(), page["planes"].end(), plane) != page["planes"].end();
}

TEST_F(PrintCommand, PrintsTheChosenPagesOfAPdfFile) {
  const std::string pdf = File("blocks.pdf");
  qdtest::WriteFileBytes(pdf, BlockPdf({"1 0 0", "0 1 0", "0 0 1"}));
  const std::string out = File("blocks.prn");
  // The pages are asked for as 3,1 to show that the option selects pages and does not reorder
  // them.
  Result r = Run("print " + pdf + " --pages 3,1 --set Resolution=-2 -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << "no progress off a terminal: " << r.err;
  r = Run("decode --json -o " + File("pages") + " " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["pages"].size(), 2u) << "pages 1 and 3, in document order";
  // Red is made of yellow and magenta, blue of cyan and magenta. Magenta therefore tells nothing,
  // and the test looks at yellow and cyan; the green page needs both and would fail either pair of
  // checks.
  EXPECT_TRUE(HasPlane(report["pages"][0], "yellow")) << "red";
  EXPECT_FALSE(HasPlane(report["pages"][0], "cyan")) << "red";
  EXPECT_TRUE(HasPlane(report["pages"][1], "cyan")) << "blue";
  EXPECT_FALSE(HasPlane(report["pages"][1], "yellow")) << "blue";
}

// A damaged PDF that MuPDF repairs prints, with a warning that names the file.
TEST_F(PrintCommand, ARepairedPdfFilePrintsWithAWarningNamingIt) {
  const std::string pdf = File("no-xref.pdf");
  const std::string whole = BlockPdf({"1 0 0"});
  // The last "xref" in a complete PDF is the end of the startxref keyword. Cutting there removes
  // the offset of the cross-reference table, so the reader has to rebuild it from the objects.
  qdtest::WriteFileBytes(pdf, whole.substr(0, whole.rfind("xref")));
  const std::string out = File("repaired.prn");
  Result r = Run("print " + pdf + " -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 finds a match only at the very start, so the warning must
  // be the first thing written to stderr.
  EXPECT_EQ(r.err.rfind("qd5293 print: warning: " + pdf + ": the PDF file is damaged (", 0), 0u)
      << r.err;
  EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(PrintCommand, AFileThatCannotBePrintedIsRefusedBeforeAnyOutput) {
  const std::string pdf = File("one.pdf");
  qdtest::WriteFileBytes(pdf, BlockPdf({"1 0 0"}));
  const std::string damaged = File("damaged.pdf");
  qdtest::WriteFileBytes(damaged, "%PDF-1.4\nthis is no PDF\n");
  const std::string text = File("letter.txt");
  qdtest::WriteFileBytes(text, "Dear printer,\n");
  const std::string out = File("never.prn");
  // A file that cannot be read, or a page it does not have, gives status 1; options that
  // contradict each other give 2, even where the file itself is good.
  struct Case {
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {damaged, 1, "damaged PDF file"},        {text, 1, "not a PDF, PNG or JPEG file"},
      {File("missing.pdf"), 1, "missing.pdf"}, {pdf + " --pages 2", 1, "past the last page"},
      {pdf + " --blank 1", 2, "one of FILE"},  {"--fill --blank 1", 2, "go with a FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result r = Run("print " + c.arguments + " -o " + out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // Nothing reaches standard output either.
    EXPECT_TRUE(Run("print " + c.arguments).out.empty());
  }
}

}  // namespace
