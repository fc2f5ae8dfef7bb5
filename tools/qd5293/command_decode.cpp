// qd5293 decode FILE [-o DIR] [--json] [--epd FILE] [--image-only]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <vector>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "last_error_text.h"
#include "platform/kernel32.h"
#include "platform/output_file.h"
#include "platform/text.h"
#include "printer_stream/decode_report.h"
#include "printer_stream/png_pages.h"
#include "printer_stream/stream_decoder.h"
#include "shared/driver_services.h"
#include "shared/epd.h"
#include "shared/usable_cores.h"
#include "tool_support/driver_directory.h"

namespace qd5293 {
namespace {

namespace fs = std::filesystem;
using printer_stream::DecodeOptions;
using printer_stream::DecodeReport;
using printer_stream::PaperSheet;

void Help(FILE* out) {
  std::fprintf(
      out,
      "usage: qd5293 decode FILE [-o DIR] [--json] [--epd EPDFILE] [--image-only]\n"
      "The virtual printer: reads a QD5293 printer data stream strictly, command by command,\n"
      "and writes each page as an 8-bit RGB PNG picture (DIR/page-N.png, N counted from 1 over\n"
      "all jobs) and the report DIR/report.json (job settings, pages, planes, image commands,\n"
      "pass-through data, the first error). FILE - reads standard input.\n"
      "  -o DIR         where pictures and report go; created when missing\n"
      "                 (default: FILE.pages beside FILE; required when FILE is -)\n"
      "  --json         print the report as JSON instead of the summary\n"
      "  --epd EPDFILE  device description whose paper table gives the sheet sizes\n"
      "                 (default: the shipped QD5293.epd)\n"
      "  --image-only   pictures of the page image alone, without the sheet around it\n"
      "  -h, --help     show this help\n"
      "A picture is the whole sheet with the page image at the driver's margins when the paper\n"
      "size is in the paper table and the page is printed one to a sheet; else the image alone.\n"
      "Exit status: 0 when the whole stream is well-formed; 1 when it is not (the error names\n"
      "the byte offset and what was expected there; the pages decoded so far are written and\n"
      "the last one is marked incomplete) or a file cannot be read or written; 2 for wrong\n"
      "arguments.\n");
}

// Reads the whole input into memory and returns false with error set on failure. File blocks are
// appended, so bytes should be empty on entry.
bool ReadStream(const std::string& file, std::vector<uint8_t>& bytes, std::string& error) {
  if (file == "-") {
    // Stream buffer iterators do not skip white space as formatted input would, so binary data
    // arrives unchanged.
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      error = "cannot read standard input";
      return false;
    }
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file + ": " + std::strerror(errno);
    return false;
  }
  // Whole blocks at a time; a file that grows while it is read is read to its end.
  char block[1 << 16];
  // The last block is usually short: read then fails, but gcount still tells how much arrived. A
  // file of 100000 bytes gives 65536, then 34464 with a failed read, then 0, which ends the loop.
  // Testing read alone would lose the tail.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + in.gcount());
  }
  // Reaching the end of the file sets the fail and end bits as well, so only bad() tells a real
  // read error from a normal finish.
  if (in.bad()) {
    error = "cannot read " + file;
    return false;
  }
  return true;
}

// Appends one sheet for each physical paper in the device description. On failure it returns false
// with error set and leaves sheets untouched.
bool ReadPaperTable(const std::string& epd, std::vector<PaperSheet>& sheets, std::string& error) {
  std::u16string path = platform::ToUtf16(epd);
  HANDLE text = OpenTextFile(path.c_str());
  if (text == nullptr) {
    error = "cannot read " + epd + ": " + LastErrorText(GetLastError());
    return false;
  }
  EpdInfo* model = FillEpdInfo(text, EPD_READ_PHYSICAL);
  // Closed before the result is tested, so the handle is released on both paths.
  CloseTextFile(text);
  if (model == nullptr) {
    error = "out of memory reading " + epd;
    return false;
  }
  // The values are copied out of the list because DestroyEpdInfo releases the model afterwards.
  for (const PhysicalPaper* p = model->PaperInfoList; p != nullptr; p = p->next) {
    sheets.push_back({p->PaperId, p->Width, p->Length});
  }
  DestroyEpdInfo(model);
  return true;
}

// On failure error first receives the detail from WriteOutputFile, then gets its prefix here.
bool WriteReport(const fs::path& path, const std::string& text, std::string& error) {
  if (platform::WriteOutputFile(path.string(), text.data(), text.size(), &error)) return true;
  error = "cannot write " + error;
  return false;
}

// Works in two phases. Trouble before decoding (arguments, input, paper table, directory) throws
// and ends the command. Trouble from decoding onward that comes back in the report, or a report
// that cannot be written, is printed and turned into exit status 1, so the results so far still
// reach the user.
int Decode(const Arguments& args) {
  std::vector<std::string> files;
  std::string directory;
  std::string epd;
  bool json = false;
  bool imageOnly = false;
  ArgumentParser parser;
  parser.Flag({"--json"}, &json);
  parser.Flag({"--image-only"}, &imageOnly);
  parser.Option({"-o"}, &directory);
  parser.Option({"--epd"}, &epd);
  parser.Operands("FILE", 1, 1, &files, true);
  parser.Parse(args);
  // Parse has thrown unless exactly one operand was given, so files[0] exists.
  const std::string& file = files[0];
  if (directory.empty()) {
    // Standard input has no name to build a directory from, while "job.prn" gives "job.prn.pages".
    if (file == "-") throw UsageError("-o DIR is needed when the stream comes from standard input");
    directory = file + ".pages";
  }

  std::string error;
  std::vector<uint8_t> stream;
  if (!ReadStream(file, stream, error)) throw CommandError(error);
  DecodeOptions options;
  options.onSheet = !imageOnly;
  if (!imageOnly) {
    bool shipped = epd.empty();
    // Only a table the user named is worth stopping for. If the shipped one cannot be read, sheets
    // stays empty and decoding goes on with a warning.
    if (!ReadPaperTable(shipped ? ShippedEpdFile() : epd, options.sheets, error)) {
      if (!shipped) throw CommandError(error);
      std::fprintf(stderr,
                   "qd5293 decode: no paper table (%s); pictures show the page image alone\n",
                   error.c_str());
    }
  }
  std::error_code ec;
  // A directory that already exists is no error here, so decoding again into the same place works.
  fs::create_directories(directory, ec);
  if (ec) throw CommandError("cannot create " + directory + ": " + ec.message());

  // Pictures of several pages are compressed side by side, one a core the process may use
  // (at most 16), each page's rows composed on a second thread.
  const unsigned threads = static_cast<unsigned>(std::clamp(UsableCores(), 1, 16));
  DecodeReport report =
      printer_stream::DecodeToPngFiles(stream, options, fs::path(directory), threads);
  nlohmann::ordered_json j = printer_stream::ReportJson(report);
  j["file"] = file;
  j["directory"] = directory;
  // The same text goes to the file and to standard output, so the two cannot differ.
  const std::string reportText = j.dump(2) + "\n";
  // The result is kept rather than thrown, so the summary and the stream error are still printed.
  // error must stay unchanged until it is printed below.
  bool reportWritten = WriteReport(fs::path(directory) / "report.json", reportText, error);

  if (json) {
    std::fputs(reportText.c_str(), stdout);
  } else {
    std::fputs(printer_stream::SummaryText(report, file).c_str(), stdout);
    std::printf("report: %s\n", (fs::path(directory) / "report.json").c_str());
  }
  // Diagnostics go to standard error, which keeps standard output pure JSON under --json.
  if (report.streamFailed) {
    std::fprintf(stderr, "qd5293 decode: %s: error at offset %zu: %s\n", file.c_str(),
                 report.error.offset, report.error.message.c_str());
  }
  if (!report.outputError.empty())
    std::fprintf(stderr, "qd5293 decode: %s\n", report.outputError.c_str());
  if (!reportWritten) std::fprintf(stderr, "qd5293 decode: %s\n", error.c_str());
  // Success needs both a complete decode and a written report.
  return report.complete() && reportWritten ? 0 : 1;
}

}  // namespace

int RunDecode(const Arguments& args) {
  return RunReportingErrors("decode", Help, args, [&] { return Decode(args); });
}

}  // namespace qd5293
