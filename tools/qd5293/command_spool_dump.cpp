// qd5293 spool-dump FILE [--json]: the records of a spool record stream, with the page
// geometry, image sizes and job settings decoded.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "platform/text.h"
#include "shared/devmode.h"
#include "spool_stream/spool_stream.h"
#include "tool_support/json_text.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

// Printer data is shown by its first bytes.
constexpr size_t kShownDataBytes = 16;

void Help(FILE* out) {
  std::fprintf(out,
               "usage: qd5293 spool-dump FILE [--json]\n"
               "Lists the records of a spool record stream (what the graphics driver writes,\n"
               "e.g. from 'qd5293 print --raw-spool'): offset, name and payload size of each,\n"
               "with PAPERINFO* and IMAGESIZE* decoded, a summary of DEVMODE***, the job name,\n"
               "and pass-through printer data shown as such. A truncated or malformed stream\n"
               "is reported with the offset and what was expected there (exit status 1).\n"
               "  --json  machine-readable output\n");
}

// Binary mode keeps the offsets printed later equal to the file's own byte positions. The whole
// file stays in memory because a record carries only an offset and a length, and its payload is
// looked up in these bytes.
std::vector<BYTE> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommandError(path + ": " + std::strerror(errno));
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw CommandError(path + ": cannot be read");
  return bytes;
}

std::string Hex(std::span<const BYTE> bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

ordered_json PaperJson(const PaperInfo& p) {
  return {{"PrintMode", p.PrintMode},
          {"PageCounter", p.PageCounter},
          {"BandIndex", p.BandIndex},
          {"Orientation", p.Orientation},
          {"Scaling", p.Scaling},
          {"Resolution", p.Resolution},
          {"PaperWidth", p.PaperWidth},
          {"PaperLength", p.PaperLength},
          {"MarginLeft", p.MarginLeft},
          {"MarginTop", p.MarginTop},
          {"PrintableWidth", p.PrintableWidth},
          {"PrintableLength", p.PrintableLength},
          {"PrintPaperWidth", p.PrintPaperWidth},
          {"PrintPaperLength", p.PrintPaperLength},
          {"PageWidthPixels", p.PageWidthPixels},
          {"PageLengthPixels", p.PageLengthPixels},
          {"MarginLeftPixels", p.MarginLeftPixels},
          {"MarginTopPixels", p.MarginTopPixels},
          {"ImageWidthPixels", p.ImageWidthPixels},
          {"ImageLengthPixels", p.ImageLengthPixels},
          {"SurfaceWidth", p.SurfaceWidth},
          {"BandHeight", p.BandHeight}};
}

// Works on a zeroed copy: a payload shorter than DriverDevmode leaves the missing fields 0, a
// longer one is cut, and the payload need not be aligned for the structure.
ordered_json DevmodeJson(std::span<const BYTE> payload) {
  DriverDevmode r{};
  std::memcpy(&r, payload.data(), std::min(payload.size(), sizeof r));
  const DEVMODEW& d = r.dmPublic;
  const PrivateDevmode& p = r.dmPrivate;
  // The private fields are read at a fixed place in DriverDevmode, so they mean something only
  // when both declared sizes match and both signatures are in place. With another dmSize the
  // private part would begin elsewhere.
  const bool ours = d.dmSize == DRIVER_PUBLIC_SIZE && d.dmDriverExtra == DRIVER_PRIVATE_SIZE &&
                    p.Signature == DEVMODE_SIGNATURE && p.SignatureEnd == DEVMODE_SIGNATURE;
  ordered_json j = {{"dmDeviceName", FieldText(d.dmDeviceName, CCHDEVICENAME)},
                    {"dmSize", d.dmSize},
                    {"dmDriverExtra", d.dmDriverExtra},
                    {"dmOrientation", d.dmOrientation},
                    {"dmPaperSize", d.dmPaperSize},
                    {"dmPaperWidth", d.dmPaperWidth},
                    {"dmPaperLength", d.dmPaperLength},
                    {"dmCopies", d.dmCopies},
                    {"dmColor", d.dmColor},
                    {"dmDuplex", d.dmDuplex},
                    {"privatePartValid", ours}};
  // These keys exist only for a valid private part. Test privatePartValid before reading them, as
  // RecordText does: operator[] on a missing key of a non-const object adds a null, which would be
  // printed as such.
  if (ours) {
    j["PaperSize"] = p.PaperSize;
    j["PrintPaper"] = p.PrintPaper;
    j["Resolution"] = p.Resolution;
    j["Layout"] = p.Layout;
    j["ColorMode"] = p.ColorMode;
    j["Stamp"] = p.Stamp;
    j["WhitePaper"] = p.WhitePaper;
    j["TonerSave"] = p.TonerSave;
    j["SpecialText"] = p.SpecialText;
  }
  return j;
}

// Takes the payload as UTF-16 units in the machine's byte order; an odd last byte is dropped, so 7
// bytes give 3 units. Copying avoids reading char16_t from an unaligned address.
std::string JobNameOf(std::span<const BYTE> payload) {
  std::u16string name(payload.size() / 2, u'\0');
  std::memcpy(name.data(), payload.data(), name.size() * 2);
  return platform::ToUtf8(name);
}

// The record must come from parsing these same bytes: subspan does not check its range, so an
// offset or length from elsewhere would reach outside them.
ordered_json RecordJson(std::span<const BYTE> data, const SpoolStreamRecord& r) {
  std::span<const BYTE> payload = data.subspan(r.payloadOffset, r.payloadBytes);
  ordered_json j = {{"offset", r.offset}};
  // Id 0 stands for pass-through data, which has no name or fields to decode. The byte count is
  // the full size though the hex stops at kShownDataBytes: a payload of 100 bytes gives 100 and 32
  // hex digits.
  if (r.id == 0) {
    j["name"] = nullptr;
    j["printerData"] = true;
    j["bytes"] = r.payloadBytes;
    j["hex"] = Hex(payload.first(std::min(payload.size(), kShownDataBytes)));
    return j;
  }
  j["name"] = r.name;
  j["id"] = r.id;
  j["payloadBytes"] = r.payloadBytes;
  if (auto paper = PaperInfoOf(data, r)) j["paperInfo"] = PaperJson(*paper);
  if (auto size = ImageSizeOf(data, r)) {
    j["imageSize"] = {{"ImageBytes", size->ImageBytes}, {"ImageRows", size->ImageRows}};
  }
  // An inclusive range, so it relies on the image record ids lying together from ColorImage to
  // BlackText; an id inserted between them would gain these two keys as well.
  if (r.id >= SpoolRecord::ColorImage && r.id <= SpoolRecord::BlackText) {
    j["rows"] = r.imageRows;
    j["lineBytes"] = r.lineBytes;
  }
  if (r.id == SpoolRecord::Devmode) j["devmode"] = DevmodeJson(payload);
  if (r.id == SpoolRecord::JobName) j["jobName"] = JobNameOf(payload);
  return j;
}

// The kinds are tried in one else-if chain, so a record gets at most one set of details; one that
// matches no kind is still listed, with its details left empty.
std::string RecordText(std::span<const BYTE> data, const SpoolStreamRecord& r) {
  std::span<const BYTE> payload = data.subspan(r.payloadOffset, r.payloadBytes);
  // Holds the fixed columns only. A printer data line takes 71 characters at the usual widths, 32
  // of them hex; other details are appended as a string afterwards, so a long job name is not cut.
  char line[160];
  if (r.id == 0) {
    std::snprintf(line, sizeof line, "%10zu  (printer data) %7zu  %s%s", r.offset, r.payloadBytes,
                  Hex(payload.first(std::min(payload.size(), kShownDataBytes))).c_str(),
                  payload.size() > kShownDataBytes ? "..." : "");
    return line;
  }
  std::string details;
  if (auto p = PaperInfoOf(data, r)) {
    details = "mode " + std::to_string(p->PrintMode) + ", page counter " +
              std::to_string(p->PageCounter) + ", " + std::to_string(p->Resolution) +
              " dpi, orientation " + std::to_string(p->Orientation) + ", scaling " +
              std::to_string(p->Scaling) + ", paper " + std::to_string(p->PaperWidth) + "x" +
              std::to_string(p->PaperLength) + ", image " + std::to_string(p->ImageWidthPixels) +
              "x" + std::to_string(p->ImageLengthPixels) + ", band " +
              std::to_string(p->SurfaceWidth) + "x" + std::to_string(p->BandHeight);
  } else if (auto s = ImageSizeOf(data, r)) {
    details = std::to_string(s->ImageBytes) + " bytes in " + std::to_string(s->ImageRows) + " rows";
  } else if (r.id >= SpoolRecord::ColorImage && r.id <= SpoolRecord::BlackText) {
    details = std::to_string(r.imageRows) + " lines of " + std::to_string(r.lineBytes) + " bytes";
  } else if (r.id == SpoolRecord::Devmode) {
    // Goes through the JSON form so that both outputs judge the private part by the same test;
    // dump() turns the numbers into text.
    ordered_json d = DevmodeJson(payload);
    details = "paper " + d["dmPaperSize"].dump() + ", orientation " + d["dmOrientation"].dump() +
              ", copies " + d["dmCopies"].dump() + ", colour " + d["dmColor"].dump();
    if (d["privatePartValid"].get<bool>()) {
      details += ", resolution " + d["Resolution"].dump() + ", print paper " +
                 d["PrintPaper"].dump() + ", layout " + d["Layout"].dump() + ", colour mode " +
                 d["ColorMode"].dump() + ", stamp " + d["Stamp"].dump();
    } else {
      details += ", not this driver's private part";
    }
  } else if (r.id == SpoolRecord::JobName) {
    details = "\"" + JobNameOf(payload) + "\"";
  }
  // The widths match the heading printed by RunSpoolDump. They pad but do not cut, so a longer
  // name pushes the later columns to the right.
  std::snprintf(line, sizeof line, "%10zu  %-14s %7zu  ", r.offset, r.name.c_str(), r.payloadBytes);
  return line + details;
}

}  // namespace

int RunSpoolDump(const Arguments& args) {
  return RunReportingErrors("spool-dump", Help, args, [&] {
    bool json = false;
    std::vector<std::string> files;
    ArgumentParser parser;
    parser.Flag({"--json"}, &json);
    parser.Operands("FILE", 1, 1, &files, true);
    parser.Parse(args);
    const std::string& path = files[0];
    std::vector<BYTE> bytes = ReadWholeFile(path);
    // A malformed stream does not end the command here: the error comes back beside the records,
    // which are printed before it is reported. The bytes must outlive the printing, since records
    // refer to them by offset.
    SpoolStream stream = ParseSpoolStream(bytes);
    if (json) {
      ordered_json records = ordered_json::array();
      for (const SpoolStreamRecord& r : stream.records) records.push_back(RecordJson(bytes, r));
      ordered_json out = {{"file", path}, {"bytes", bytes.size()}, {"records", records}};
      // The key is present in either case, null for a stream without error, so a reader need not
      // check that it exists.
      out["error"] = stream.error ? ordered_json{{"offset", stream.error->offset},
                                                 {"message", stream.error->message}}
                                  : ordered_json();
      std::printf("%s\n", out.dump(2).c_str());
    } else {
      std::printf("%10s  %-14s %7s  %s\n", "offset", "record", "payload", "details");
      for (const SpoolStreamRecord& r : stream.records) {
        std::printf("%s\n", RecordText(bytes, r).c_str());
      }
    }
    // Told on stderr in both modes, which leaves standard output a complete JSON document under
    // --json.
    if (stream.error) {
      std::fprintf(stderr, "qd5293 spool-dump: %s: at offset %zu: %s\n", path.c_str(),
                   stream.error->offset, stream.error->message.c_str());
      return 1;
    }
    return 0;
  });
}

}  // namespace qd5293
