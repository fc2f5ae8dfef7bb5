// The output buffer in front of WritePrinter: printer data goes to the spooler in pieces of at
// most 655,360 bytes, an append that would overflow the buffer empties it first, and data
// larger than the whole buffer is written through.
#include <gtest/gtest.h>

#include "spool_hooks_support.h"

namespace {

using qdtest::StreamEvent;

constexpr size_t kBufferSize = 655360;

class SpoolOutputBuffer : public qdtest::SpoolPrinterTest {
 protected:
  // The events of a one-page blank document with pass-through writes behind its start.
  std::vector<StreamEvent> DocumentWith(const std::vector<std::string>& data) {
    qdtest::GraphicsStream stream;
    qdtest::WriteBlankDocument(stream, settings, qdtest::A4Paper(), 1);
    std::vector<StreamEvent> events = stream.Events();
    size_t at = 0;
    while (qdtest::RecordName(SpoolRecord::StartDoc) != events[at].bytes) ++at;
    for (const std::string& d : data) {
      events.insert(events.begin() + static_cast<long>(++at), {StreamEvent::Write, d});
    }
    return events;
  }
};

TEST_F(SpoolOutputBuffer, DataGoesToTheSpoolerInPiecesOfTheBufferOrWrittenThrough) {
  // The start of the document waits in the buffer; its size comes from a job without data.
  const std::string plain = qdtest::RunJob(printer.handle(), DocumentWith({}))->Bytes();
  const std::string pageAndDocumentEnd = qdtest::Esc("~U0000\f~G");
  ASSERT_GT(plain.size(), pageAndDocumentEnd.size());
  const size_t start = plain.size() - pageAndDocumentEnd.size();

  const std::string fill(kBufferSize - start, 'a');  // fills the buffer to the last byte
  const std::string one = "b";                       // does not fit any more
  const std::string large(kBufferSize + 1, 'c');     // larger than the buffer
  const std::string whole(kBufferSize, 'd');         // exactly the buffer
  auto output = qdtest::RunJob(printer.handle(), DocumentWith({fill, one, large, whole, "e"}));
  EXPECT_EQ(output->PieceSizes(), (std::vector<size_t>{kBufferSize, 1, kBufferSize + 1, kBufferSize,
                                                       1 + pageAndDocumentEnd.size()}));
  EXPECT_EQ(output->Bytes(),
            plain.substr(0, start) + fill + one + large + whole + "e" + pageAndDocumentEnd);
}

TEST_F(SpoolOutputBuffer, AJobWithoutPrinterDataWritesNothing) {
  qdtest::RecordedJob job = qdtest::StartRecordedJob(printer.handle());
  ASSERT_NE(job.job, nullptr);
  ASSERT_TRUE(qdtest::EndRecordedJob(job));
  EXPECT_TRUE(job.output->pieces.empty());
  EXPECT_TRUE(job.output->finished);
}

}  // namespace
