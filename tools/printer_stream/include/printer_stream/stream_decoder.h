// The virtual printer: reads a whole printer stream strictly, command by command, paints
// each page's planes from its image commands and hands every page to a sink when it ends
// (or, incomplete, when the stream stops making sense inside it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "printer_stream/command_templates.h"
#include "printer_stream/job_settings.h"
#include "printer_stream/page_planes.h"
#include "printer_stream/sheet_geometry.h"
#include "printer_stream/stream_error.h"

namespace printer_stream {

struct PassThroughSpan {
  size_t offset = 0;
  size_t length = 0;
  int page = 0;  // the page in progress, 0 between pages
};

struct PageRecord {
  int number = 0;  // from 1, counted over all jobs of the stream
  int job = 0;     // from 1
  size_t offset = 0;
  size_t endOffset = 0;  // behind the form feed, or where decoding stopped
  bool complete = false;
  bool ownSettings = false;  // start commands before the page changed the settings
  JobSettings settings;      // in force for the page
  PagePicture picture;
  bool planesSent = false;       // the end-of-page planes command was read
  std::array<bool, 4> planes{};  // black, cyan, magenta, yellow in use
  bool layoutFrame = false;
  bool layoutFrame600 = false;  // its resolution flag
  int layoutFrameLine = 0;      // its line kind
  int imageCommands = 0;
  int compressedCommands = 0;
  int rawCommands = 0;
  size_t compressedBytes = 0;  // data bytes of compressed image commands
  size_t rawBytes = 0;         // data bytes of raw image commands
  size_t blockBytes = 0;       // coded block bytes that all image commands carried
  int colourBlockRows = 0;
  int blackBlockRows = 0;
  std::string picturePath;  // set by the sink
};

struct JobRecord {
  int number = 0;
  size_t offset = 0;
  bool ended = false;  // the end-of-job command was read
  JobSettings settings;
};

struct DecodeReport {
  size_t bytes = 0;
  std::vector<JobRecord> jobs;
  std::vector<PageRecord> pages;
  std::vector<PassThroughSpan> passThrough;
  std::vector<size_t> colourDownloads;  // offsets of colour-table download commands
  std::array<int, kCommandCount> commandCounts{};
  bool streamFailed = false;
  StreamError error;
  std::string outputError;  // the sink could not write a page

  bool complete() const { return !streamFailed && outputError.empty(); }
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  // Takes one page, complete or not; may name the picture it wrote in page.picturePath.
  // False, with a message, stops decoding.
  virtual bool WritePage(PageRecord& page, const PagePlanes& planes, std::string& error) = 0;
  // What the decoder calls: the planes with the page's image commands kept, not yet painted
  // (PagePlanes::PaintKept), for the sink to take over (it may leave them). By default they
  // are painted here and go to WritePage.
  virtual bool TakePage(PageRecord& page, std::unique_ptr<PagePlanes>& planes, std::string& error) {
    planes->PaintKept();
    return WritePage(page, *planes, error);
  }
};

struct DecodeOptions {
  std::vector<PaperSheet> sheets;  // the paper table, for pictures of whole sheets
  bool onSheet = true;             // false: pictures of the page image alone
  // The image data of whole image commands are kept where they lie in the stream, which must
  // outlive the planes, and the Modified Huffman data compressed
  // (PagePlanes::KeepBlockRowsInPlace, KeepCompressedBlockRows) for the sink to expand: the
  // decoder does not check them, and a sink that finds them wrong must decode the stream
  // again without this.
  bool keepInStream = false;
};

DecodeReport DecodeStream(std::span<const uint8_t> stream, const DecodeOptions& options,
                          PageSink* sink);

}  // namespace printer_stream
