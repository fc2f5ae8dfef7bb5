/*
 * Walks a printer stream command by command and fills a DecodeReport with its jobs, pages and
 * first stream error. `place_` says whether the position is outside a job, in one, or in a page.
 * Start commands are checked by `setup_` and gathered in `pending_`, which becomes `current_` once
 * the set is complete. The first page command opens `page_` and `planes_`, image commands add
 * block rows to them, and the form feed hands both to the sink. An error ends decoding, but an
 * open page still goes to the sink, marked incomplete.
 */
#include "printer_stream/stream_decoder.h"

#include <algorithm>
#include <memory>

#include "printer_stream/command_lexer.h"
#include "printer_stream/image_command.h"
#include "printer_stream/mh_decoder.h"
#include "printer_stream/setup_sequence.h"

namespace printer_stream {
namespace {

std::string CommandText(const CommandTemplate& t) {
  return std::string("the ") + t.name + " command " + TemplateText(t.id);
}

class Decoder {
 public:
  Decoder(std::span<const uint8_t> stream, const DecodeOptions& options, PageSink* sink,
          DecodeReport& report)
      : s_(stream), options_(options), sink_(sink), r_(report) {}

  // A handler returns false when it has recorded a stream error or when the sink refused a page;
  // EndOfStream is then skipped, so it cannot replace the first error.
  void Run() {
    r_.bytes = s_.size();
    size_t pos = 0;
    while (pos < s_.size()) {
      Lexeme lexeme;
      StreamError error;
      if (!ReadLexeme(s_, pos, lexeme, error)) {
        Fail(error);
        return;
      }
      if (lexeme.kind == LexemeKind::PassThrough) {
        // Page 0 stands for data passed through outside any page.
        r_.passThrough.push_back({pos, lexeme.length, place_ == Place::Page ? page_.number : 0});
        pos += lexeme.length;
        continue;
      }
      const CommandTemplate& t = *lexeme.command;
      ++r_.commandCounts[static_cast<size_t>(t.id)];
      // Starts just behind the command. Image and ColourDownload move it past the data that
      // follow, which would otherwise be read as commands.
      size_t next = pos + lexeme.length;
      if (!Command(t, pos, next)) return;
      pos = next;
    }
    EndOfStream();
  }

 private:
  enum class Place { Outside, Job, Page };
  // How far the end of a page has come. Image commands are taken only while it is Open; the layout
  // frame, if sent, precedes the planes command.
  enum class PageEnd { Open, FrameSent, PlanesSent };

  bool Command(const CommandTemplate& t, size_t pos, size_t& next) {
    const uint8_t* b = s_.data() + pos;
    switch (t.id) {
      case CommandId::PrinterId: return StartCommands(t, pos);
      case CommandId::Image: return Image(t, pos, next);
      case CommandId::PlaneUse: return PlaneUse(t, pos, b);
      case CommandId::LayoutFrame: return LayoutFrame(t, pos, b);
      case CommandId::FormFeed: return FormFeed(t, pos);
      case CommandId::EndOfJob: return EndOfJob(t, pos);
      case CommandId::ColourDownload: return ColourDownload(pos, next);
      default: return StartCommand(t, pos, b);
    }
  }

  // Opens a set of start commands. Outside a job it also adds the job's record, though `place_`
  // stays Outside until the set is complete; within a job the set changes the settings for the
  // pages to come.
  bool StartCommands(const CommandTemplate& t, size_t pos) {
    if (setup_.active()) return Fail(setup_.Unexpected(t, s_.data() + pos, pos));
    if (place_ == Place::Page) {
      return Fail(pos, "start commands inside page " + std::to_string(page_.number) +
                           ", before its form feed");
    }
    if (place_ == Place::Outside) {
      JobRecord job;
      job.number = static_cast<int>(r_.jobs.size()) + 1;
      job.offset = pos;
      r_.jobs.push_back(job);
    }
    pending_ = JobSettings{};
    setup_.Begin();
    return true;
  }

  bool StartCommand(const CommandTemplate& t, size_t pos, const uint8_t* b) {
    if (!setup_.active()) {
      return Fail(pos, CommandText(t) + " outside the start commands, which begin with \\eVQD5293");
    }
    StreamError error;
    // The order is checked first, so a command out of its turn never reaches `pending_`.
    if (!setup_.Take(t, b, pos, error) || !ApplySettingCommand(t, b, pos, pending_, error)) {
      return Fail(error);
    }
    if (!setup_.complete()) return true;
    setup_.Reset();
    // The settings take effect as a whole: a set that breaks off leaves `current_` as it was.
    current_ = pending_;
    if (place_ == Place::Outside) {
      r_.jobs.back().settings = current_;
      place_ = Place::Job;
    } else {
      // The job keeps the settings of its first set; a later one is noted for the next page
      // opened.
      pageSettingsChanged_ = true;
    }
    return true;
  }

  // A command that belongs to a page: opens one when none is open.
  bool EnterPage(const CommandTemplate& t, size_t pos) {
    if (setup_.active()) return Fail(setup_.Unexpected(t, s_.data() + pos, pos));
    if (place_ == Place::Outside) {
      // Outside a job with jobs on record, the last one has ended; the two cases differ only in
      // the message.
      if (r_.jobs.empty()) {
        return Fail(pos,
                    CommandText(t) + " before the start commands, which begin with \\eVQD5293");
      }
      return Fail(pos, CommandText(t) + " after the end of job " +
                           std::to_string(r_.jobs.back().number) +
                           "; a new job begins with \\eVQD5293");
    }
    if (place_ == Place::Page) return true;
    page_ = PageRecord{};
    // Pages are numbered through the whole stream, not afresh for each job.
    page_.number = static_cast<int>(r_.pages.size()) + 1;
    page_.job = r_.jobs.back().number;
    page_.offset = pos;
    page_.settings = current_;
    page_.ownSettings = pageSettingsChanged_;
    // Cleared once used, so only the first page after a new set is marked as having its own
    // settings.
    pageSettingsChanged_ = false;
    page_.picture = PlacePage(current_, options_.sheets, options_.onSheet);
    planes_ = std::make_unique<PagePlanes>(current_.imageWidth, current_.imageLength);
    pageEnd_ = PageEnd::Open;
    place_ = Place::Page;
    return true;
  }

  std::string PageName() const { return "page " + std::to_string(page_.number); }

  // Checks the command against mode and page size, claims its lines, counts it, and only then
  // takes its data, moving `next` past them.
  bool Image(const CommandTemplate& t, size_t pos, size_t& next) {
    if (!EnterPage(t, pos)) return false;
    if (pageEnd_ != PageEnd::Open) {
      return Fail(pos, "image command after the end-of-page commands of " + PageName() +
                           "; only the form feed may follow them");
    }
    const ImageCommand c = ParseImageCommand(s_.data() + pos);
    ImageFrame frame;
    StreamError error;
    if (!FrameImageCommand(c, *current_.printMode, current_.imageWidth, current_.imageLength, pos,
                           frame, error)) {
      return Fail(error);
    }
    const int lines = c.blockRows * frame.blockHeight;
    if (!planes_->ClaimLines(c.blackPlane, c.firstLine, lines)) {
      return Fail(pos + 6, std::string("lines ") + std::to_string(c.firstLine) + " to " +
                               std::to_string(c.firstLine + lines - 1) + " of the " +
                               (c.blackPlane ? "black" : "colour") + " plane of " + PageName() +
                               " were sent before");
    }
    // Counted before the data are looked at: a command cut off by the end of the stream still
    // counts with its full announced length.
    ++page_.imageCommands;
    const size_t length = static_cast<size_t>(c.dataLength);
    if (c.compressed) {
      ++page_.compressedCommands;
      page_.compressedBytes += length;
    } else {
      ++page_.rawCommands;
      page_.rawBytes += length;
    }
    page_.blockBytes += frame.codedBytes;
    (c.blackPlane ? page_.blackBlockRows : page_.colourBlockRows) += c.blockRows;

    const size_t start = next;
    const size_t available = std::min(length, s_.size() - start);
    const uint8_t* data = s_.data() + start;
    const size_t rowBytes = static_cast<size_t>(c.blockRowBytes);
    const std::string what = std::string(c.compressed ? "compressed" : "raw") +
                             " image data of the image command at offset " + std::to_string(pos);
    if (!c.compressed) {
      // Only whole block rows are kept: 250 bytes available at 100 a row give 2.
      const size_t rows = std::min(available / rowBytes, static_cast<size_t>(c.blockRows));
      if (rows > 0 && options_.keepInStream) {
        planes_->KeepBlockRowsInPlace(frame.format, c.firstLine, {data, rows * rowBytes},
                                      static_cast<int>(rows));
      } else if (rows > 0) {
        planes_->KeepBlockRows(frame.format, c.firstLine, data, static_cast<int>(rows));
      }
      // Reported after the rows that did arrive were kept, so the incomplete page can still show
      // them.
      if (available < length) return Truncated(what, available, length);
      next = start + length;
      return true;
    }
    // Left compressed only when all its data are there. Coding errors in them then show up when
    // the block rows are expanded, not in this decoder. Data cut short are expanded below, to save
    // the rows that arrived.
    if (options_.keepInStream && available == length) {
      planes_->KeepCompressedBlockRows(frame.format, c.firstLine, {data, length}, c.blockRows);
      next = start + length;
      return true;
    }
    std::vector<uint8_t> decoded(frame.codedBytes);
    MhDecodeResult mh = DecodeMh({data, available}, decoded);
    // Rows decoded before an error count too: 2500 bits are 312 whole bytes, which at 100 a row
    // give 3 rows.
    const size_t rows = std::min(mh.bitsDecoded / 8 / rowBytes, static_cast<size_t>(c.blockRows));
    if (rows > 0)
      planes_->KeepBlockRows(frame.format, c.firstLine, std::move(decoded), static_cast<int>(rows));
    // Tested before the decoding error, because data cut short can make the decoder fail as well,
    // and the missing bytes are the real cause.
    if (available < length) return Truncated(what, available, length);
    if (!mh.ok) {
      // The bit position is split into byte and bit: error bit 83 is bit 3 of byte 10, and the
      // offset reported is that byte's place in the stream.
      return Fail(start + mh.errorBit / 8, "bit " + std::to_string(mh.errorBit % 8) + " of byte " +
                                               std::to_string(mh.errorBit / 8) + " of the " + what +
                                               ": " + mh.error);
    }
    next = start + length;
    return true;
  }

  bool Truncated(const std::string& what, size_t available, size_t length) {
    return Fail(s_.size(), "the stream ends " + std::to_string(available) + " bytes into the " +
                               std::to_string(length) + " bytes of " + what);
  }

  // Records which of the four planes the page uses, one character each from the third byte on.
  // Modes without colour refuse the command.
  bool PlaneUse(const CommandTemplate& t, size_t pos, const uint8_t* b) {
    if (!EnterPage(t, pos)) return false;
    if (!current_.printMode->colour) {
      return Fail(pos, CommandText(t) + " in print mode " + current_.printMode->code + " (" +
                           current_.printMode->description + "), which has no colour planes");
    }
    if (pageEnd_ == PageEnd::PlanesSent) {
      return Fail(pos, "a second " + CommandText(t) + " in " + PageName());
    }
    for (size_t i = 0; i < 4; ++i) page_.planes[i] = b[2 + i] == '1';
    page_.planesSent = true;
    pageEnd_ = PageEnd::PlanesSent;
    return true;
  }

  bool LayoutFrame(const CommandTemplate& t, size_t pos, const uint8_t* b) {
    if (!EnterPage(t, pos)) return false;
    if (pageEnd_ != PageEnd::Open) {
      return Fail(pos, CommandText(t) + " after the end-of-page planes command of " + PageName());
    }
    const bool at600 = b[2] == '1';
    // The frame's flag must agree with the print mode, in both directions.
    if (at600 != (current_.printMode->resolution == 600)) {
      return Fail(pos + 2, std::string("the layout frame's resolution flag \"") +
                               static_cast<char>(b[2]) + "\" does not fit print mode " +
                               current_.printMode->code + " (" +
                               std::to_string(current_.printMode->resolution) + " dpi)");
    }
    page_.layoutFrame = true;
    page_.layoutFrame600 = at600;
    page_.layoutFrameLine = b[6] - '0';
    pageEnd_ = PageEnd::FrameSent;
    return true;
  }

  // Goes through EnterPage like the other page commands, so a form feed with no page open makes an
  // empty page, which colour modes then refuse for want of the planes command.
  bool FormFeed(const CommandTemplate& t, size_t pos) {
    if (!EnterPage(t, pos)) return false;
    if (current_.printMode->colour && !page_.planesSent) {
      return Fail(pos, "form feed of " + PageName() +
                           " without the end-of-page planes command \\eU0000, which colour print "
                           "modes send before it");
    }
    // The page is left before it is finished, so that nothing afterwards can finish it a second
    // time.
    place_ = Place::Job;
    return FinishPage(true, pos + 1);
  }

  bool EndOfJob(const CommandTemplate& t, size_t pos) {
    if (setup_.active()) return Fail(setup_.Unexpected(t, s_.data() + pos, pos));
    if (place_ == Place::Page) {
      return Fail(pos, "end of job inside " + PageName() + ": expected its form feed first");
    }
    if (place_ == Place::Outside) return Fail(pos, CommandText(t) + " without a job");
    r_.jobs.back().ended = true;
    place_ = Place::Outside;
    return true;
  }

  // Notes where the download begins and skips its table unread. Neither `setup_` nor `place_` is
  // consulted, so it is accepted anywhere.
  bool ColourDownload(size_t pos, size_t& next) {
    const size_t available = s_.size() - next;
    if (available < kColourTableBytes) {
      return Fail(s_.size(), "the stream ends " + std::to_string(available) + " bytes into the " +
                                 std::to_string(kColourTableBytes) +
                                 "-byte table of the colour table download at offset " +
                                 std::to_string(pos));
    }
    r_.colourDownloads.push_back(pos);
    next += kColourTableBytes;
    return true;
  }

  // Start commands are tested first, since they can be under way both outside and inside a job. A
  // stream whose last job has ended passes through without an error.
  void EndOfStream() {
    const size_t end = s_.size();
    if (setup_.active()) {
      Fail(end, "the stream ends inside the start commands: expected " + setup_.Expected());
    } else if (place_ == Place::Page) {
      Fail(end, "the stream ends inside " + PageName() +
                    ": expected more image data or the end of the page (form feed)");
    } else if (place_ == Place::Job) {
      Fail(end, "the stream ends before the end-of-job command \\eG of job " +
                    std::to_string(r_.jobs.back().number));
    } else if (r_.jobs.empty()) {
      Fail(end, end == 0 ? "the stream is empty"
                         : "the stream holds no job: no printer identification \\eVQD5293");
    }
  }

  // The sink sees the page before the report does, so that what it sets in the record, such as the
  // picture's path, is included. It may move the planes out. A refusal goes to `outputError`,
  // apart from stream errors, and the false result stops decoding.
  bool FinishPage(bool complete, size_t endOffset) {
    page_.complete = complete;
    page_.endOffset = endOffset;
    bool written = true;
    if (sink_ != nullptr) {
      std::string error;
      written = sink_->TakePage(page_, planes_, error);
      if (!written) r_.outputError = error;
    }
    r_.pages.push_back(std::move(page_));
    planes_.reset();
    return written;
  }

  bool Fail(size_t offset, std::string message) {
    return Fail(StreamError{offset, std::move(message)});
  }

  // Returns false in every case, so a handler can report and leave in one statement. `place_`
  // changes before FinishPage, and the result of that call is not needed, as decoding stops
  // anyway.
  bool Fail(const StreamError& error) {
    r_.streamFailed = true;
    r_.error = error;
    if (place_ == Place::Page) {
      place_ = Place::Job;
      FinishPage(false, error.offset);
    }
    return false;
  }

  std::span<const uint8_t> s_;
  const DecodeOptions& options_;
  PageSink* sink_;
  DecodeReport& r_;
  Place place_ = Place::Outside;
  SetupSequence setup_;
  // The set being received; `current_` is the last complete one, which new pages copy.
  JobSettings pending_;
  JobSettings current_;
  bool pageSettingsChanged_ = false;
  PageRecord page_;
  std::unique_ptr<PagePlanes> planes_;
  PageEnd pageEnd_ = PageEnd::Open;
};

}  // namespace

// Without a sink the stream is only checked and reported on. Errors are found in the report;
// `options` is held by reference during the call only.
DecodeReport DecodeStream(std::span<const uint8_t> stream, const DecodeOptions& options,
                          PageSink* sink) {
  DecodeReport report;
  Decoder(stream, options, sink, report).Run();
  return report;
}

}  // namespace printer_stream
