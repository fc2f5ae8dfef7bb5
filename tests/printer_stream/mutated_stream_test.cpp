// Damaged streams: whatever the bytes, the decoder ends cleanly with a page list and, when the
// stream is not whole, an error inside the stream. Run under the sanitizers, this pins that no
// length from the stream reads or writes out of bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "printer_stream/stream_decoder.h"
#include "stream_builder.h"

namespace {
namespace mutated_stream_test {

using namespace decodertest;
using printer_stream::PagePlanes;
using printer_stream::PageRecord;

// Composes the first and last line of every page, so painted lines are read back.
class TouchSink : public printer_stream::PageSink {
 public:
  bool WritePage(PageRecord&, const PagePlanes& planes, std::string&) override {
    line.resize(static_cast<size_t>(planes.width()) * 3);
    planes.ComposeLine(0, line.data());
    planes.ComposeLine(planes.length() - 1, line.data());
    ++pages;
    return true;
  }
  std::vector<uint8_t> line;
  int pages = 0;
};

std::string SampleStream() {
  Start colour;
  colour.mode = "011";
  std::string row = Bytes({0, 255, 0, 255, 255, 255, 0, 0}) + std::string(56, '\xFF');
  std::string black(32, '\0');
  black[3] = '\xFF';
  Start grey;
  grey.mode = "202";
  return "PJL" + StartCommands(colour) + MhImage(false, 0, 64, row) + RawImage(true, 8, 32, black) +
         kEsc + "c0,2,0,1,0,0,0,0," + EndPage("1100") + "pass" + StartCommands(grey) +
         MhImage(true, 0, 32, black) + "\f" + EndJob();
}

TEST(MutatedStreams, EndCleanlyWithAnErrorInsideTheStream) {
  const std::string sample = SampleStream();
  {
    TouchSink sink;
    auto report = printer_stream::DecodeStream(
        {reinterpret_cast<const uint8_t*>(sample.data()), sample.size()}, {}, &sink);
    ASSERT_TRUE(report.complete()) << report.error.message;
    ASSERT_EQ(sink.pages, 2);
  }
  std::mt19937 random(5293);
  const char interesting[] = {'0', '1', '9', ',', '\x1b', '\f', '\xFF', '\0', 'P', 'S'};
  for (int round = 0; round < 3000; ++round) {
    std::string s = sample;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = random() % s.size();
      switch (random() % 4) {
        case 0: s[at] = interesting[random() % sizeof interesting]; break;
        case 1: s[at] = static_cast<char>(random()); break;
        case 2: s.erase(at, 1 + random() % 8); break;
        case 3: s.resize(at); break;
      }
    }
    TouchSink sink;
    auto report = printer_stream::DecodeStream(
        {reinterpret_cast<const uint8_t*>(s.data()), s.size()}, {}, &sink);
    ASSERT_EQ(static_cast<size_t>(sink.pages), report.pages.size());
    if (!report.complete()) {
      ASSERT_LE(report.error.offset, s.size()) << "round " << round;
      ASSERT_FALSE(report.error.message.empty()) << "round " << round;
    }
  }
}

}  // namespace mutated_stream_test
}  // namespace
