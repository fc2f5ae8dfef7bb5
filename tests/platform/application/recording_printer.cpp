/*
 * Runs a print job through a driver and turns the bytes that come out into pages and records a
 * test can query. The constructor stores and opens a printer, then Print sends the settings and
 * one drawing callback per page through a document whose output is gathered in memory. Once the
 * document has ended, ReadRecording walks that buffer tag by tag, joins the bands into whole pages
 * and collects the other records in stream order. The pixel queries at the top work on those
 * joined pages, so callers need not care how a page was banded.
 */
#include "recording_printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace qdtest {

namespace {

constexpr const char* kPrinter = "Recording Printer";

// Copies the next T out of the stream and moves the position past it; when too few bytes are left,
// it returns false and changes neither. T must be trivially copyable, and memcpy is used because a
// record can start at any byte offset.
template <typename T>
bool Take(const std::vector<BYTE>& bytes, size_t* at, T* out) {
  // Comparing against the remainder relies on the position never passing the end; callers keep
  // that by checking a length before they skip it.
  if (bytes.size() - *at < sizeof(T)) return false;
  std::memcpy(out, bytes.data() + *at, sizeof(T));
  *at += sizeof(T);
  return true;
}

}  // namespace

bool MemoryJobOutput::Write(const void* data, size_t count) {
  const auto* p = static_cast<const BYTE*>(data);
  pending_.insert(pending_.end(), p, p + count);
  return true;
}

bool MemoryJobOutput::Finish(std::string*) {
  *bytes_ = std::move(pending_);
  return true;
}

// Gives the raw value in the page's own format, with no bounds check: x and y must lie on the
// page.
ULONG RecordedPage::Pixel(LONG x, LONG y) const {
  const BYTE* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
  switch (bitsPerPixel) {
    // The leftmost pixel is the high bit of its byte: x = 10 reads bit 5 of byte 1.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 8: return row[x];
    // Bytes are stored blue first, so putting the first in the low bits yields 0xRRGGBB.
    default: return row[3 * x] | (ULONG{row[3 * x + 1]} << 8) | (ULONG{row[3 * x + 2]} << 16);
  }
}

bool RecordedPage::Ink(LONG x, LONG y) const {
  const ULONG white = bitsPerPixel == 1 ? 1 : bitsPerPixel == 8 ? 255 : 0xFFFFFF;
  return Pixel(x, y) != white;
}

// Right and bottom are exclusive, so {100, 10, 120, 20} covers 200 pixels and an empty rectangle
// counts 0.
LONG RecordedPage::InkCount(const RECTL& area) const {
  LONG n = 0;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) n += Ink(x, y) ? 1 : 0;
  }
  return n;
}

std::vector<std::string> RecordedPage::Picture(const RECTL& area) const {
  std::vector<std::string> rows;
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::string row;
    for (LONG x = area.left; x < area.right; ++x) row += Ink(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

size_t Recording::CallsOf(ULONG function) const {
  size_t n = 0;
  for (const auto& c : calls) n += c.function == function ? 1 : 0;
  return n;
}

// home_ is a member, so it exists before this body stores the printer, and it is destroyed only
// after the destructor has closed the handle. The printer has to be saved before it can be opened
// by name.
RecordingPrinter::RecordingPrinter() {
  platform::PrinterRecord record{kPrinter,        "Recording",           QD_TEST_MODULE_DIR,
                                 "recording.dat", "recording_driver.so", ""};
  if (!platform::SavePrinter(record, nullptr)) throw std::runtime_error("cannot store the printer");
  // A named, writable string, because OpenPrinterW takes a non-const pointer.
  std::u16string name = platform::ToUtf16(kPrinter);
  if (!OpenPrinterW(name.data(), &handle_, nullptr))
    throw std::runtime_error("cannot open the printer");
}

RecordingPrinter::~RecordingPrinter() { ClosePrinter(handle_); }

recording::RecordingDevmode RecordingPrinter::Devmode(
    const recording::RecordingSettings& settings) {
  recording::RecordingDevmode record{};
  record.dmPublic.dmSize = sizeof(DEVMODEW);
  // Tells the size of the private settings that follow the public record.
  record.dmPublic.dmDriverExtra = sizeof(recording::RecordingSettings);
  record.settings = settings;
  return record;
}

// On any printing error the returned recording has ok false, the error text and no pages or
// records. ok speaks for the printing alone; trouble met while parsing is reported to the test
// directly.
Recording RecordingPrinter::Print(const recording::RecordingSettings& settings,
                                  const std::vector<PageDrawing>& pages,
                                  const platform::PrintDocument::Options& options) {
  Recording result;
  const recording::RecordingDevmode record = Devmode(settings);
  auto document = platform::PrintDocument::Open(
      handle_, {reinterpret_cast<const BYTE*>(&record), sizeof record}, options, &result.error);
  if (document == nullptr) return result;
  std::vector<BYTE> output;
  if (!document->StartDocument("recorded", std::make_unique<MemoryJobOutput>(&output), {},
                               &result.error)) {
    return result;
  }
  for (const PageDrawing& page : pages) {
    if (!document->StartPage(&result.error)) return result;
    // An empty callback is allowed and gives a blank page.
    if (page && !page(*document)) {
      // The message is fetched before Abort, while it still belongs to the failed drawing call.
      result.error = "drawing: " + document->lastError();
      document->Abort();
      return result;
    }
    if (!document->EndPage(&result.error)) return result;
  }
  if (!document->EndDocument(&result.error)) return result;
  Recording read = ReadRecording(output);
  read.ok = true;
  return read;
}

Recording ReadRecording(const std::vector<BYTE>& bytes) {
  Recording r;
  size_t at = 0;
  while (at < bytes.size()) {
    char tag[4];
    if (!Take(bytes, &at, &tag)) {
      ADD_FAILURE() << "a cut record tag at " << at;
      return r;
    }
    // The tag has no terminator, so its length is given explicitly.
    const std::string name(tag, 4);
    if (name == "BAND") {
      recording::BandRecord band{};
      if (!Take(bytes, &at, &band)) break;
      const size_t n = static_cast<size_t>(band.stride) * static_cast<size_t>(band.rows);
      if (bytes.size() - at < n) break;
      // The first band seen of a page creates it and fixes its size and format. Pixels start at 0,
      // which is black in each format, so rows no band delivers show up as ink instead of passing
      // for blank paper.
      if (r.pages.size() < band.page) {
        r.pages.resize(band.page);
        RecordedPage& p = r.pages.back();
        p.width = band.width;
        p.height = band.pageHeight;
        p.bitsPerPixel = band.bitsPerPixel;
        p.stride = band.stride;
        p.pixels.assign(static_cast<size_t>(band.stride) * static_cast<size_t>(band.pageHeight), 0);
      }
      RecordedPage& p = r.pages[band.page - 1];
      if (band.top < 0 || band.rows < 0 || band.top + band.rows > p.height ||
          band.stride != p.stride) {
        ADD_FAILURE() << "a band outside its page at " << at;
        return r;
      }
      // Rows go to their place on the page: with stride 20, a band with top 16 and 16 rows fills
      // bytes 320 to 639.
      std::memcpy(
          p.pixels.data() + static_cast<size_t>(band.top) * static_cast<size_t>(band.stride),
          bytes.data() + at, n);
      ++p.bands;
      at += n;
    } else if (name == "CALL") {
      recording::CallRecord call{};
      if (!Take(bytes, &at, &call)) break;
      r.calls.push_back(call);
    } else if (name == "RBRU") {
      recording::RealizeRecord realized{};
      if (!Take(bytes, &at, &realized)) break;
      r.realized.push_back(realized);
    } else if (name == "PATH") {
      recording::PathRecord path{};
      if (!Take(bytes, &at, &path)) break;
      r.paths.push_back(path);
    } else if (name == "PASS") {
      ULONG n = 0;
      if (!Take(bytes, &at, &n) || bytes.size() - at < n) break;
      r.passThrough.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(at),
                                 bytes.begin() + static_cast<ptrdiff_t>(at + n));
      at += n;
    } else {
      // The position is already past the tag, hence the 4 taken off.
      ADD_FAILURE() << "an unknown record '" << name << "' at " << at - 4;
      return r;
    }
  }
  if (at != bytes.size()) ADD_FAILURE() << "a cut record at " << at;
  return r;
}

}  // namespace qdtest
