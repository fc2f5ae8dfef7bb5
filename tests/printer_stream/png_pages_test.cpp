// The pages of a decoded stream written side by side against the same stream written one
// page after the other: the same picture files byte for byte and the same report, also when
// a picture cannot be written.
#include "printer_stream/png_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "files.h"
#include "printer_stream/decode_report.h"
#include "printer_stream/page_png.h"
#include "stream_builder.h"
#include "temp_home.h"

namespace {

using decodertest::CodeMh;
using decodertest::EndJob;
using decodertest::EndPage;
using decodertest::ImageHeader;
using decodertest::MhImage;
using decodertest::RawImage;
using decodertest::StartCommands;
namespace fs = std::filesystem;

// Seven pages (32 x 16 pixels, colour at 300 dpi), each with a block of its own; with
// `cutOff` an eighth page that the stream cuts off.
std::string SevenPages(bool cutOff) {
  std::string stream = StartCommands({});
  for (int page = 0; page < 7; ++page) {
    // One block row of 2-colour blocks (8 bytes each), one block coloured by the page.
    std::string row(64, '\xFF');
    for (int i = 0; i < 8; ++i) {
      row[static_cast<size_t>(8 * (page % 8) + i)] = static_cast<char>(17 * page + i);
    }
    stream += RawImage(false, 4 * (page % 4), 64, row) + EndPage();
  }
  if (cutOff) return stream + RawImage(false, 0, 64, std::string(64, '\x10')).substr(0, 40);
  return stream + EndJob();
}

std::string ReportText(const printer_stream::DecodeReport& report) {
  return printer_stream::ReportJson(report).dump(2);
}

// Every file of the directory by name, with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = qdtest::ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

std::span<const uint8_t> Bytes(const std::string& stream) {
  return {reinterpret_cast<const uint8_t*>(stream.data()), stream.size()};
}

TEST(PngPages, SideBySideWritesWhatOneAfterTheOtherWrites) {
  for (bool cutOff : {false, true}) {
    qdtest::TempDir dir;
    const std::string stream = SevenPages(cutOff);
    const fs::path one = dir.File("one");
    const fs::path many = dir.File("many");
    fs::create_directories(one);
    fs::create_directories(many);
    const printer_stream::DecodeOptions options;
    const auto sequential = printer_stream::DecodeToPngFiles(Bytes(stream), options, one, 1);
    const auto parallel = printer_stream::DecodeToPngFiles(Bytes(stream), options, many, 4);
    EXPECT_EQ(sequential.complete(), !cutOff) << sequential.error.message;
    EXPECT_EQ(sequential.pages.size(), cutOff ? 8u : 7u);
    EXPECT_EQ(ReportText(parallel), ReportText(sequential));
    EXPECT_EQ(FilesOf(many), FilesOf(one));
    EXPECT_EQ(FilesOf(one).size(), sequential.pages.size());
  }
}

// Bytes that look like coded blocks of any kind (a fixed sequence).
std::string MixedBytes(size_t count, uint32_t seed) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 23);
  }
  return bytes;
}

// A job of two 256 x 200 pages in a print mode with a black-text plane: raw and Modified
// Huffman coded block rows of both planes, black over colour, lines of neither, a block row
// of white blocks; with `cutOff` the stream ends inside the second page's last command.
std::string LargeJob(const std::string& mode, int blockSize, int blockBytes, bool cutOff,
                     bool badData = false) {
  const int width = 256;
  const int colourRow = width / blockSize * blockBytes;
  const int blackRow = width;
  // A colour block row that Modified Huffman codes with the test's codes: black and white
  // colours, a map of 2-byte runs.
  std::string codable;
  while (static_cast<int>(codable.size()) < colourRow) {
    codable += std::string(3, '\0') + std::string(3, '\xFF');
  }
  codable.resize(static_cast<size_t>(colourRow));
  std::string blackCodable;
  for (int i = 0; i < blackRow; ++i) blackCodable += (i / 2) % 2 != 0 ? '\xFF' : '\0';
  const int rows = 8 / blockSize * 3;  // 24 lines of colour block rows
  std::string stream = StartCommands({mode, width, 200});
  // Page 1.
  stream += RawImage(false, 0, colourRow, MixedBytes(static_cast<size_t>(colourRow * rows), 1));
  stream += RawImage(true, 16, blackRow, MixedBytes(static_cast<size_t>(blackRow * 2), 2));
  std::string twice = codable + codable;
  stream += MhImage(false, 48, colourRow, twice);
  stream += MhImage(true, 40, blackRow, blackCodable + blackCodable);
  stream += RawImage(false, 120, colourRow, std::string(static_cast<size_t>(colourRow), '\xFF'));
  stream += RawImage(false, 192, colourRow,
                     MixedBytes(static_cast<size_t>(colourRow * 8 / blockSize), 3));
  stream += EndPage();
  // Page 2: black alone, then colour further up.
  stream += RawImage(true, 160, blackRow, MixedBytes(static_cast<size_t>(blackRow * 5), 4));
  if (badData) {
    // Compressed data of one block row under a command of two.
    const std::string coded = CodeMh(codable);
    stream += ImageHeader(true, false, 176, colourRow, 2, static_cast<int>(coded.size())) + coded;
  }
  const std::string last =
      RawImage(false, 8, colourRow, MixedBytes(static_cast<size_t>(colourRow * rows), 5));
  if (cutOff) return stream + last.substr(0, last.size() / 2);
  return stream + last + EndPage() + EndJob();
}

// Pictures of planes painted whole, as a sink that asks for painted planes gets them.
class PaintedSink : public printer_stream::PageSink {
 public:
  explicit PaintedSink(fs::path directory) : directory_(std::move(directory)) {}
  bool WritePage(printer_stream::PageRecord& page, const printer_stream::PagePlanes& planes,
                 std::string& error) override {
    const int resolution = page.settings.printMode->resolution;
    return printer_stream::WritePagePng(
        (directory_ / ("page-" + std::to_string(page.number) + ".png")).string(), planes,
        page.picture, resolution, error);
  }

 private:
  fs::path directory_;
};

// Pictures large enough for the zlib writer (more than 16,384 bytes of rows, several chunks
// of rows, the last one short), on a sheet, in each colour block format: composed from the
// kept block rows beside their compression, they are those composed in turn and those of
// planes painted whole, also when the stream stops inside a page.
TEST(PngPages, LargePicturesComposedAsideAreThoseWrittenInTurn) {
  for (bool cutOff : {false, true}) {
    qdtest::TempDir dir;
    const std::string stream = LargeJob("042", 8, 28, false) + LargeJob("021", 4, 16, false) +
                               LargeJob("011", 4, 8, cutOff);
    const fs::path one = dir.File("one");
    const fs::path many = dir.File("many");
    fs::create_directories(one);
    fs::create_directories(many);
    printer_stream::DecodeOptions options;
    options.sheets = {{9, 300, 250}};  // a small "A4": the images lie on a sheet
    const auto sequential = printer_stream::DecodeToPngFiles(Bytes(stream), options, one, 1);
    const auto parallel = printer_stream::DecodeToPngFiles(Bytes(stream), options, many, 3);
    ASSERT_EQ(sequential.complete(), !cutOff) << sequential.error.message;
    ASSERT_EQ(sequential.pages.size(), 6u);
    EXPECT_TRUE(sequential.pages[0].picture.onSheet);
    EXPECT_EQ(ReportText(parallel), ReportText(sequential));
    const auto files = FilesOf(one);
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(FilesOf(many), files);
    const fs::path painted = dir.File("painted");
    fs::create_directories(painted);
    PaintedSink sink(painted);
    printer_stream::DecodeStream(Bytes(stream), options, &sink);
    EXPECT_EQ(FilesOf(painted), files);
  }
}

// Compressed image data that do not fill their command's rows stop decoding inside their
// page, in large and in small pictures: side by side, where each page's data are expanded as
// its picture is written, the files and the report are those of one page after the other.
TEST(PngPages, ImageDataThatDoNotExpandStopDecodingAtTheirPageAsInTurn) {
  std::string small = StartCommands({});
  small += RawImage(false, 0, 64, std::string(64, '\x20')) + EndPage();
  std::string oneRow;
  for (int i = 0; i < 32; ++i) oneRow += "\x00\xFF";
  const std::string coded = CodeMh(oneRow);  // one block row under a command of two
  small += ImageHeader(true, false, 4, 64, 2, static_cast<int>(coded.size())) + coded + EndPage();
  small += RawImage(false, 8, 64, std::string(64, '\x40')) + EndPage() + EndJob();
  const std::string cases[] = {
      LargeJob("042", 8, 28, false, true) + LargeJob("011", 4, 8, false),
      small + LargeJob("021", 4, 16, false),
  };
  for (const std::string& stream : cases) {
    qdtest::TempDir dir;
    const fs::path one = dir.File("one");
    const fs::path many = dir.File("many");
    fs::create_directories(one);
    fs::create_directories(many);
    printer_stream::DecodeOptions options;
    options.sheets = {{9, 300, 250}};
    const auto sequential = printer_stream::DecodeToPngFiles(Bytes(stream), options, one, 1);
    const auto parallel = printer_stream::DecodeToPngFiles(Bytes(stream), options, many, 4);
    ASSERT_TRUE(sequential.streamFailed);
    EXPECT_NE(sequential.error.message.find("compressed image data"), std::string::npos)
        << sequential.error.message;
    ASSERT_EQ(sequential.pages.size(), 2u);
    EXPECT_FALSE(sequential.pages[1].complete);
    EXPECT_EQ(ReportText(parallel), ReportText(sequential));
    const auto files = FilesOf(one);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(FilesOf(many), files);
  }
}

TEST(PngPages, APictureThatCannotBeWrittenStopsDecodingAtItsPage) {
  const std::string stream = SevenPages(false);
  const printer_stream::DecodeOptions options;
  std::string reports[2];
  for (unsigned threads : {1u, 4u}) {
    qdtest::TempDir dir;
    const fs::path out = dir.File("out");
    // A directory where page 3's picture is written beside its final name.
    fs::create_directories(out / "page-3.png.part");
    const auto report = printer_stream::DecodeToPngFiles(Bytes(stream), options, out, threads);
    EXPECT_FALSE(report.complete());
    EXPECT_NE(report.outputError.find("page-3.png"), std::string::npos) << report.outputError;
    ASSERT_EQ(report.pages.size(), 3u);
    EXPECT_EQ(report.pages[1].picturePath, "page-2.png");
    EXPECT_EQ(report.pages[2].picturePath, "");
    const auto files = FilesOf(out);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.count("page-1.png") && files.count("page-2.png"));
    // The reports name the directory: compared without it.
    std::string text = ReportText(report);
    text.replace(text.find(dir.File("")), dir.File("").size(), "DIR/");
    reports[threads == 1 ? 0 : 1] = text;
  }
  EXPECT_EQ(reports[1], reports[0]);
}

}  // namespace
