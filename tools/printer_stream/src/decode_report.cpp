/*
 * Turns a finished DecodeReport into two outputs, a JSON document (ReportJson) and a short plain
 * text (SummaryText). Both only read the report; the details of a page come from PageJson and
 * PageLine, which follow the same rule for the planes, so a change to one belongs in the other.
 * JSON keys appear in the order of their assignments, since ordered_json keeps insertion order,
 * and moving an assignment changes the output.
 */
#include "printer_stream/decode_report.h"

#include <cstdio>

namespace printer_stream {
namespace {

using nlohmann::ordered_json;

// Both arrays follow the index order of PageRecord::planes: with the first and last flags set, the
// JSON lists "black" and "yellow" and the text shows "KY".
constexpr const char* kPlaneNames[] = {"black", "cyan", "magenta", "yellow"};
constexpr const char kPlaneLetters[] = {'K', 'C', 'M', 'Y'};

// The form feed has no letter at index 1, so it is answered before bytes[1] is used. Copies, for
// instance, becomes "\eE".
std::string ShortName(CommandId id) {
  const CommandTemplate& t = TemplateOf(id);
  if (id == CommandId::FormFeed) return "\\f";
  return std::string("\\e") + t.bytes[1];
}

// The end-of-page command decides whenever it was read, even if it names no plane. Without it, a
// page in a mode without colour counts as black, and a page in a colour mode or with no mode gets
// an empty list.
ordered_json PlanesJson(const PageRecord& p) {
  ordered_json planes = ordered_json::array();
  if (p.planesSent) {
    for (size_t i = 0; i < 4; ++i) {
      if (p.planes[i]) planes.push_back(kPlaneNames[i]);
    }
  } else if (p.settings.printMode != nullptr && !p.settings.printMode->colour) {
    planes.push_back("black");
  }
  return planes;
}

// Makes the same tests in the same order as PlanesJson, so the two must change together. The
// result tells an empty list that the command gave from one where nothing is known, for which it
// is null.
const char* PlanesSource(const PageRecord& p) {
  if (p.planesSent) return "end-of-page command";
  if (p.settings.printMode != nullptr && !p.settings.printMode->colour) return "print mode";
  return nullptr;
}

ordered_json PageJson(const PageRecord& p) {
  ordered_json j;
  j["page"] = p.number;
  j["job"] = p.job;
  j["complete"] = p.complete;
  j["offset"] = p.offset;
  j["end_offset"] = p.endOffset;
  // Both branches are wrapped in ordered_json because the conditional operator needs a common
  // type. The code stays a string, so a leading zero would survive.
  j["print_mode"] = p.settings.printMode != nullptr ? ordered_json(p.settings.printMode->code)
                                                    : ordered_json(nullptr);
  j["resolution"] = p.settings.printMode != nullptr ? p.settings.printMode->resolution : 0;
  j["image"] = {{"width", p.settings.imageWidth}, {"length", p.settings.imageLength}};
  ordered_json picture = {{"width", p.picture.width},
                          {"height", p.picture.height},
                          {"image_x", p.picture.imageX},
                          {"image_y", p.picture.imageY}};
  if (p.picture.onSheet) {
    picture["sheet"] = {{"code", p.picture.sheet.code},
                        {"name", p.settings.paper != nullptr ? p.settings.paper->name : ""},
                        {"width", p.picture.sheet.width},
                        {"length", p.picture.sheet.length}};
  } else {
    picture["sheet"] = nullptr;
  }
  j["picture"] = picture;
  j["planes"] = PlanesJson(p);
  const char* source = PlanesSource(p);
  j["planes_from"] = source != nullptr ? ordered_json(source) : ordered_json(nullptr);
  if (p.layoutFrame) {
    j["layout_frame"] = {{"resolution_600", p.layoutFrame600}, {"line", p.layoutFrameLine}};
  } else {
    j["layout_frame"] = nullptr;
  }
  j["image_commands"] = p.imageCommands;
  j["compressed_commands"] = p.compressedCommands;
  j["raw_commands"] = p.rawCommands;
  j["compressed_bytes"] = p.compressedBytes;
  j["raw_bytes"] = p.rawBytes;
  j["block_bytes"] = p.blockBytes;
  j["colour_block_rows"] = p.colourBlockRows;
  j["black_block_rows"] = p.blackBlockRows;
  j["png"] = p.picturePath.empty() ? ordered_json(nullptr) : ordered_json(p.picturePath);
  // A page without settings of its own lacks this key altogether, unlike "sheet" and
  // "layout_frame", which are then null.
  if (p.ownSettings) j["settings"] = SettingsJson(p.settings);
  return j;
}

// Text beyond 511 characters is cut, as snprintf keeps room for the closing NUL; the picture path
// is appended with + and so keeps its full length. A std::string must be passed as c_str(), since
// the values go through C variable arguments.
std::string Format(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string SettingsLine(const JobSettings& s) {
  std::string line;
  if (s.printMode != nullptr)
    line += Format("print mode %s (%s)", s.printMode->code, s.printMode->description);
  line +=
      Format(", %s %s, %d %s, image %d x %d", s.paper != nullptr ? s.paper->name : "unknown paper",
             s.landscape ? "landscape" : "portrait", s.copies, s.copies == 1 ? "copy" : "copies",
             s.imageWidth, s.imageLength);
  if (s.pagesPerSheet != 1) line += Format(", %d pages a sheet", s.pagesPerSheet);
  if (s.duplex) line += ", duplex";
  if (s.tonerSave) line += ", toner save";
  return line;
}

std::string PageLine(const PageRecord& p) {
  std::string planes;
  if (p.planesSent) {
    for (size_t i = 0; i < 4; ++i) {
      if (p.planes[i]) planes += kPlaneLetters[i];
    }
  } else if (p.settings.printMode != nullptr && !p.settings.printMode->colour) {
    planes = "K";
  }
  std::string line =
      Format("  page %d: picture %d x %d", p.number, p.picture.width, p.picture.height);
  if (p.picture.onSheet) {
    line +=
        Format(" (%s sheet, image %d x %d at %d, %d)", p.settings.paper->name,
               p.settings.imageWidth, p.settings.imageLength, p.picture.imageX, p.picture.imageY);
  }
  // The data bytes are compressed and raw ones together: 300 compressed and 100 raw show as 400. A
  // page without a print mode shows 0 dpi.
  line += Format(
      " at %d dpi, planes %s, %d image commands (%d compressed, %d raw), %zu data bytes for "
      "%zu block bytes",
      p.settings.printMode != nullptr ? p.settings.printMode->resolution : 0,
      planes.empty() ? "none" : planes.c_str(), p.imageCommands, p.compressedCommands,
      p.rawCommands, p.compressedBytes + p.rawBytes, p.blockBytes);
  if (p.ownSettings) line += Format(", new settings: %s", SettingsLine(p.settings).c_str());
  if (!p.picturePath.empty()) line += " -> " + p.picturePath;
  if (!p.complete) line += " (incomplete)";
  return line;
}

}  // namespace

ordered_json ReportJson(const DecodeReport& r) {
  ordered_json j;
  j["bytes"] = r.bytes;
  // An output error makes this false too, so "complete" can be false while "error" is null and
  // "output_error" holds the message.
  j["complete"] = r.complete();
  if (r.streamFailed) {
    j["error"] = {{"offset", r.error.offset}, {"message", r.error.message}};
  } else {
    j["error"] = nullptr;
  }
  j["output_error"] = r.outputError.empty() ? ordered_json(nullptr) : ordered_json(r.outputError);
  ordered_json jobs = ordered_json::array();
  for (const JobRecord& job : r.jobs) {
    int pages = 0, compressed = 0, raw = 0;
    // Each job searches all pages by job number, so the order of the pages does not matter here,
    // unlike in SummaryText. Incomplete pages are counted as well.
    for (const PageRecord& p : r.pages) {
      if (p.job != job.number) continue;
      ++pages;
      compressed += p.compressedCommands;
      raw += p.rawCommands;
    }
    jobs.push_back({{"job", job.number},
                    {"offset", job.offset},
                    {"ended", job.ended},
                    {"pages", pages},
                    {"compression", {{"compressed_commands", compressed}, {"raw_commands", raw}}},
                    {"settings", SettingsJson(job.settings)}});
  }
  j["jobs"] = jobs;
  ordered_json pages = ordered_json::array();
  for (const PageRecord& p : r.pages) pages.push_back(PageJson(p));
  j["pages"] = pages;
  ordered_json passThrough = ordered_json::array();
  for (const PassThroughSpan& span : r.passThrough) {
    passThrough.push_back({{"offset", span.offset}, {"length", span.length}, {"page", span.page}});
  }
  j["pass_through"] = passThrough;
  j["colour_table_downloads"] = r.colourDownloads;
  ordered_json commands = ordered_json::object();
  for (size_t i = 0; i < kCommandCount; ++i) {
    // Commands that did not occur are left out, so a missing key means a count of 0.
    if (r.commandCounts[i] != 0)
      commands[ShortName(static_cast<CommandId>(i))] = r.commandCounts[i];
  }
  j["commands"] = commands;
  return j;
}

std::string SummaryText(const DecodeReport& r, const std::string& name) {
  std::string text =
      Format("%s: %zu bytes, %zu %s, %zu %s, %s\n", name.c_str(), r.bytes, r.jobs.size(),
             r.jobs.size() == 1 ? "job" : "jobs", r.pages.size(),
             r.pages.size() == 1 ? "page" : "pages", r.complete() ? "complete" : "INCOMPLETE");
  // Runs on from job to job without going back, so the pages must lie in the order of the jobs.
  // With pages of jobs 1, 1 and 2, job 1 prints indices 0 and 1 and job 2 starts at 2; a job
  // without pages leaves the index where it is.
  size_t page = 0;
  for (const JobRecord& job : r.jobs) {
    text += Format("job %d at offset %zu: %s%s\n", job.number, job.offset,
                   SettingsLine(job.settings).c_str(), job.ended ? "" : " (not ended)");
    for (; page < r.pages.size() && r.pages[page].job == job.number; ++page) {
      text += PageLine(r.pages[page]) + "\n";
    }
  }
  for (const PassThroughSpan& span : r.passThrough) {
    text += Format("pass-through: %zu bytes at offset %zu", span.length, span.offset);
    // Page 0 marks a span between pages, which is printed without a page number.
    text += span.page != 0 ? Format(" (page %d)\n", span.page) : std::string("\n");
  }
  for (size_t offset : r.colourDownloads)
    text += Format("colour table download at offset %zu\n", offset);
  if (r.streamFailed)
    text += Format("error at offset %zu: %s\n", r.error.offset, r.error.message.c_str());
  if (!r.outputError.empty()) text += "error: " + r.outputError + "\n";
  return text;
}

}  // namespace printer_stream
