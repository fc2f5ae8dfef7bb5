// The printer-stream decoder (`qd5293 decode`): any bytes decode to a page list and, when the
// stream is not whole, an error inside it. Every page is composed from its kept block rows and
// again painted, the same both ways (all of a small page, a few lines of a large one), and the
// same again when decoded with the image data kept in the input; small pages are written as
// PNG pictures as the tool writes them, and the report is built as JSON and as text.
// An odd-sized input is decoded into pictures of the page image alone, an even-sized one onto the
// sheets of the shipped device description's paper table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_printer.h"
#include "fuzz_support.h"
#include "printer_stream/decode_report.h"
#include "printer_stream/page_png.h"
#include "printer_stream/stream_decoder.h"
#include "shared/epd.h"

namespace {

using printer_stream::PagePicture;
using printer_stream::PagePlanes;
using printer_stream::PageRecord;

std::vector<printer_stream::PaperSheet> gSheets;

constexpr size_t kComposeAllPixels = size_t{1} << 18;
constexpr size_t kPicturePixels = size_t{1} << 14;

class ComposingSink : public printer_stream::PageSink {
 public:
  bool WritePage(PageRecord& page, const PagePlanes& planes, std::string& error) override {
    ++pages;
    QD_FUZZ_CHECK(planes.width() > 0 && planes.length() > 0);
    line_.resize(static_cast<size_t>(planes.width()) * 3);
    const size_t pixels =
        static_cast<size_t>(planes.width()) * static_cast<size_t>(planes.length());
    if (pixels <= kComposeAllPixels) {
      for (int y = 0; y < planes.length(); ++y) planes.ComposeLine(y, line_.data());
    } else {
      planes.ComposeLine(0, line_.data());
      planes.ComposeLine(planes.length() - 1, line_.data());
    }
    const PagePicture& picture = page.picture;
    QD_FUZZ_CHECK(picture.imageX >= 0 && picture.imageY >= 0);
    QD_FUZZ_CHECK(picture.imageX + planes.width() <= picture.width);
    QD_FUZZ_CHECK(picture.imageY + planes.length() <= picture.height);
    if (static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) <=
        kPicturePixels) {
      const int resolution =
          page.settings.printMode != nullptr ? page.settings.printMode->resolution : 300;
      QD_FUZZ_CHECK(printer_stream::WritePagePng(qdfuzz::TempPath("page.png"), planes, picture,
                                                 resolution, error));
      page.picturePath = "page.png";
    }
    return true;
  }
  // Lines composed from the kept block rows, as the parallel writer composes them, must be
  // those of the painted planes.
  bool TakePage(PageRecord& page, std::unique_ptr<PagePlanes>& planes,
                std::string& error) override {
    const size_t lineBytes = static_cast<size_t>(planes->width()) * 3;
    const std::vector<int> lines = LinesToCompose(*planes);
    std::vector<uint8_t>& kept = composed.emplace_back(lineBytes * lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
      planes->ComposeLine(lines[i], kept.data() + lineBytes * i);
    planes->PaintKept();
    line_.resize(lineBytes);
    for (size_t i = 0; i < lines.size(); ++i) {
      planes->ComposeLine(lines[i], line_.data());
      QD_FUZZ_CHECK(std::memcmp(line_.data(), kept.data() + lineBytes * i, lineBytes) == 0);
    }
    return WritePage(page, *planes, error);
  }

  // All lines of a small page, a few of a large one, from the top down.
  static std::vector<int> LinesToCompose(const PagePlanes& planes) {
    const size_t pixels =
        static_cast<size_t>(planes.width()) * static_cast<size_t>(planes.length());
    if (pixels > kComposeAllPixels) return {0, planes.length() / 2, planes.length() - 1};
    std::vector<int> lines;
    for (int y = 0; y < planes.length(); ++y) lines.push_back(y);
    return lines;
  }

  int pages = 0;
  std::vector<std::vector<uint8_t>> composed;  // the lines of each page

 private:
  std::vector<uint8_t> line_;
};

// The pages of the same input decoded with the image data kept in it, as the parallel writer
// decodes them: expanded, then composed from the top down letting go of each block row once
// its lines are composed. A page whose data expand composes as in the first decoding.
class InStreamSink : public printer_stream::PageSink {
 public:
  explicit InStreamSink(const ComposingSink& first) : first_(first) {}

  bool WritePage(PageRecord&, const PagePlanes&, std::string&) override { return true; }
  bool TakePage(PageRecord& page, std::unique_ptr<PagePlanes>& planes,
                std::string& error) override {
    if (!planes->ExpandKept(0, planes->length(), error)) return false;
    const auto index = static_cast<size_t>(page.number - 1);
    if (index >= first_.composed.size()) return true;
    const size_t lineBytes = static_cast<size_t>(planes->width()) * 3;
    const std::vector<int> lines = ComposingSink::LinesToCompose(*planes);
    const std::vector<uint8_t>& expected = first_.composed[index];
    QD_FUZZ_CHECK(expected.size() == lineBytes * lines.size());
    line_.resize(lineBytes);
    for (size_t i = 0; i < lines.size(); ++i) {
      planes->ComposeLine(lines[i], line_.data());
      planes->ReleaseKept(lines[i], lines[i] + 1);
      QD_FUZZ_CHECK(std::memcmp(line_.data(), expected.data() + lineBytes * i, lineBytes) == 0);
    }
    return true;
  }

 private:
  const ComposingSink& first_;
  std::vector<uint8_t> line_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  EpdInfo* model = qdfuzz::ParseShippedEpd(EPD_READ_PHYSICAL);
  for (const PhysicalPaper* p = model->PaperInfoList; p != nullptr; p = p->next) {
    gSheets.push_back({p->PaperId, p->Width, p->Length});
  }
  DestroyEpdInfo(model);
  QD_FUZZ_CHECK(!gSheets.empty());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  printer_stream::DecodeOptions options;
  options.onSheet = size % 2 == 0;
  if (options.onSheet) options.sheets = gSheets;
  ComposingSink sink;
  const printer_stream::DecodeReport report =
      printer_stream::DecodeStream(std::span<const uint8_t>(data, size), options, &sink);
  QD_FUZZ_CHECK(report.bytes == size);
  QD_FUZZ_CHECK(static_cast<size_t>(sink.pages) == report.pages.size());
  if (report.streamFailed) {
    QD_FUZZ_CHECK(report.error.offset <= size);
    QD_FUZZ_CHECK(!report.error.message.empty());
  }
  QD_FUZZ_CHECK(report.outputError.empty());
  printer_stream::DecodeOptions inStream = options;
  inStream.keepInStream = true;
  InStreamSink second(sink);
  printer_stream::DecodeStream(std::span<const uint8_t>(data, size), inStream, &second);
  for (const PageRecord& page : report.pages) QD_FUZZ_CHECK(page.endOffset <= size);
  const std::string json = printer_stream::ReportJson(report).dump(2);
  const std::string text = printer_stream::SummaryText(report, "fuzz input");
  QD_FUZZ_CHECK(!json.empty() && !text.empty());
  return 0;
}
