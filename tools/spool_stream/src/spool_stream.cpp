/*
 * Walks a spool byte stream from front to back and splits it into records and runs of unnamed
 * printer data, stopping at the first thing that breaks the sequence. Run repeats Step until the
 * data or the parse ends, and Finish then judges whether the stream may end there. Two pieces of
 * state carry the image grammar between steps: awaitImage_ after a size record and awaitEnd_ after
 * an image. The two decoders at the end copy a payload out of the same bytes, so they need the
 * span that was parsed.
 */
#include "spool_stream/spool_stream.h"

#include <cstring>

namespace qd5293 {
namespace {

bool IsImage(LONG id) { return id >= SpoolRecord::ColorImage && id <= SpoolRecord::BlackText; }
bool IsImageEnd(LONG id) {
  return id >= SpoolRecord::ColorImageEnd && id <= SpoolRecord::BlackTextEnd;
}
// "COLORIMAGE" ends with "COLIMGEND*", and so on.
LONG EndOf(LONG imageId) { return imageId - SpoolRecord::ColorImage + SpoolRecord::ColorImageEnd; }

// The name is built from the full fixed-width buffer, so its length is SPOOL_NAME_SIZE whether or
// not a terminator is present.
std::string NameOf(LONG id) {
  char name[SPOOL_NAME_SIZE] = {};
  QueryUmpdCommandName(name, sizeof name, id);
  return std::string(name, sizeof name);
}

// Zero means that no record starts here, which includes offsets with fewer than SPOOL_NAME_SIZE
// bytes left.
LONG RecordAt(std::span<const BYTE> data, size_t offset) {
  if (offset + SPOOL_NAME_SIZE > data.size()) return 0;
  return QueryUmpdCommandID(data.data() + offset, SPOOL_NAME_SIZE);
}

// Whether the stream's last bytes are the start of a record name cut short.
bool IsCutName(std::span<const BYTE> tail) {
  for (const UmpdCommand* c = lpUmpdCommandList; c->name != nullptr; ++c) {
    if (std::memcmp(c->name, tail.data(), tail.size()) == 0) return true;
  }
  return false;
}

size_t FixedPayload(LONG id) {
  switch (id) {
    case SpoolRecord::Devmode: return 1268;
    case SpoolRecord::PaperInfo: return sizeof(PaperInfo);
    case SpoolRecord::ImageSize: return sizeof(ImageSizeRecord);
    default: return 0;
  }
}

class Parser {
 public:
  explicit Parser(std::span<const BYTE> data) : data_(data) {}

  // Step either moves pos_ forward or sets the error, so the loop ends. The result is moved out,
  // which makes a Parser good for one run.
  SpoolStream Run() {
    while (pos_ < data_.size() && !out_.error) Step();
    if (!out_.error) Finish();
    return std::move(out_);
  }

 private:
  void Fail(size_t offset, std::string message) { out_.error = {offset, std::move(message)}; }

  std::string Expected() const {
    if (awaitImage_) return "an image record (COLORIMAGE, GRAYIMAGE*, BLACKIMAGE or BLACKTEXT*)";
    return NameOf(awaitEnd_);
  }

  void Step() {
    const LONG id = RecordAt(data_, pos_);
    if (id == 0) {
      PrinterData();
      return;
    }
    if (awaitImage_ && !IsImage(id)) {
      Fail(pos_, "found " + NameOf(id) + " where IMAGESIZE* announced " + Expected());
      return;
    }
    if (awaitEnd_ != 0 && id != awaitEnd_) {
      Fail(pos_,
           "found " + NameOf(id) + " where the image's end record " + Expected() + " was expected");
      return;
    }
    if (IsImage(id) && !awaitImage_) {
      Fail(pos_, NameOf(id) + " without an IMAGESIZE* record before it");
      return;
    }
    if (IsImageEnd(id) && awaitEnd_ == 0) {
      Fail(pos_, NameOf(id) + " without an image before it");
      return;
    }
    SpoolStreamRecord r;
    r.offset = pos_;
    r.id = id;
    r.name = NameOf(id);
    // RecordAt matched a whole name here, so payloadOffset is at most data_.size() and the
    // subtraction for remaining below cannot wrap.
    r.payloadOffset = pos_ + SPOOL_NAME_SIZE;
    if (id == SpoolRecord::JobName) {
      if (!JobNamePayload(&r)) return;
    } else if (IsImage(id)) {
      // size_ is fresh and not negative here: an image gets this far only directly after a size
      // record that TakeImageSize accepted. For example, 7200 bytes in 3 rows give lines of 2400
      // bytes.
      r.payloadBytes = static_cast<size_t>(size_.ImageBytes);
      r.imageRows = size_.ImageRows;
      r.lineBytes = size_.ImageRows > 0 ? size_.ImageBytes / size_.ImageRows : 0;
    } else {
      r.payloadBytes = FixedPayload(id);
    }
    const size_t remaining = data_.size() - r.payloadOffset;
    if (r.payloadBytes > remaining) {
      Fail(r.payloadOffset, "the stream is truncated: " + r.name + " at offset " +
                                std::to_string(r.offset) + " needs " +
                                std::to_string(r.payloadBytes) + " bytes of payload, " +
                                std::to_string(remaining) + " remain");
      return;
    }
    pos_ = r.payloadOffset + r.payloadBytes;
    // The payload must be known to fit before TakeImageSize copies it. A rejected size record is
    // not added to the records.
    if (id == SpoolRecord::ImageSize && !TakeImageSize(r)) return;
    awaitImage_ = id == SpoolRecord::ImageSize;
    // Both expectations are replaced after each record, so an end record clears awaitEnd_ and
    // ordinary records may follow again.
    awaitEnd_ = IsImage(id) ? EndOf(id) : 0;
    out_.records.push_back(std::move(r));
  }

  bool TakeImageSize(const SpoolStreamRecord& r) {
    std::memcpy(&size_, data_.data() + r.payloadOffset, sizeof size_);
    // Zero rows are accepted only with zero bytes, and that test comes first so that the remainder
    // is never taken by zero. 100 bytes in 3 rows fail, since 1 byte is left over.
    if (size_.ImageBytes < 0 || size_.ImageRows < 0 ||
        (size_.ImageRows == 0 ? size_.ImageBytes != 0 : size_.ImageBytes % size_.ImageRows != 0)) {
      Fail(r.payloadOffset, "IMAGESIZE* announces " + std::to_string(size_.ImageBytes) +
                                " bytes in " + std::to_string(size_.ImageRows) +
                                " rows, which is not a whole number of lines");
      return false;
    }
    return true;
  }

  // The name in UTF-16 reaches up to the next record, which starts a whole unit later.
  bool JobNamePayload(SpoolStreamRecord* r) {
    // The search starts at the payload itself, so an empty job name gives a payload of 0 bytes.
    for (size_t at = r->payloadOffset; at + SPOOL_NAME_SIZE <= data_.size(); at += 2) {
      if (RecordAt(data_, at) != 0) {
        r->payloadBytes = at - r->payloadOffset;
        return true;
      }
    }
    Fail(r->payloadOffset, "the stream is truncated: JOBNAME*** at offset " +
                               std::to_string(r->offset) + " is not followed by a record");
    return false;
  }

  void PrinterData() {
    const size_t start = pos_;
    if (awaitImage_ || awaitEnd_ != 0) {
      Fail(start, "found data that is no record name where " + Expected() + " was expected");
      return;
    }
    // Step found no name at start, so the run holds at least one byte. It grows bytewise because
    // printer data can have any length: five bytes before a name give payloadBytes 5.
    size_t end = start + 1;
    while (end < data_.size() && RecordAt(data_, end) == 0) ++end;
    if (end == data_.size() && end - start < SPOOL_NAME_SIZE && IsCutName(data_.subspan(start))) {
      Fail(start, "the stream is truncated: it ends in the middle of a record name");
      return;
    }
    SpoolStreamRecord r;
    r.offset = start;
    r.payloadOffset = start;
    r.payloadBytes = end - start;
    out_.records.push_back(std::move(r));
    pos_ = end;
  }

  void Finish() {
    // A pending image or end record is reported first, as the more exact reason. An empty stream
    // fails in the second branch, where empty() guards back().
    if (awaitImage_ || awaitEnd_ != 0) {
      Fail(data_.size(), "the stream is truncated: it ends where " + Expected() + " was expected");
    } else if (out_.records.empty() || out_.records.back().id != SpoolRecord::EndDoc) {
      Fail(data_.size(), "the stream is truncated: it ends without ENDDOC****");
    }
  }

  std::span<const BYTE> data_;
  size_t pos_ = 0;
  bool awaitImage_ = false;
  LONG awaitEnd_ = 0;
  ImageSizeRecord size_{};
  SpoolStream out_;
};

}  // namespace

SpoolStream ParseSpoolStream(std::span<const BYTE> data) { return Parser(data).Run(); }

std::optional<PaperInfo> PaperInfoOf(std::span<const BYTE> data, const SpoolStreamRecord& r) {
  // The bounds are tested again because the caller supplies both the span and the record. The
  // bytes are then copied, since a payload can start at any alignment.
  if (r.id != SpoolRecord::PaperInfo || r.payloadBytes != sizeof(PaperInfo) ||
      r.payloadOffset + sizeof(PaperInfo) > data.size()) {
    return std::nullopt;
  }
  PaperInfo paper;
  std::memcpy(&paper, data.data() + r.payloadOffset, sizeof paper);
  return paper;
}

std::optional<ImageSizeRecord> ImageSizeOf(std::span<const BYTE> data, const SpoolStreamRecord& r) {
  if (r.id != SpoolRecord::ImageSize || r.payloadBytes != sizeof(ImageSizeRecord) ||
      r.payloadOffset + sizeof(ImageSizeRecord) > data.size()) {
    return std::nullopt;
  }
  ImageSizeRecord size;
  std::memcpy(&size, data.data() + r.payloadOffset, sizeof size);
  return size;
}

}  // namespace qd5293
