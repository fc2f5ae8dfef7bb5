// Printing through the recording test driver: a printer of it in a temporary home, documents
// drawn with the drawing API, and what the driver recorded read back as page pictures, hook
// calls, brush realizations and pass-through data.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/drawing_api.h"
#include "recording_driver.h"
#include "temp_home.h"

namespace qdtest {

struct RecordedPage {
  LONG width = 0;
  LONG height = 0;
  ULONG bitsPerPixel = 0;
  LONG stride = 0;
  int bands = 0;
  std::vector<BYTE> pixels;  // top row first

  ULONG Pixel(LONG x, LONG y) const;
  // Pixels that are not white (1 at 1 bpp, 255 at 8, 0xFFFFFF at 24).
  LONG InkCount(const RECTL& area) const;
  bool Ink(LONG x, LONG y) const;
  // The area as text rows, '#' for ink.
  std::vector<std::string> Picture(const RECTL& area) const;
};

struct Recording {
  bool ok = false;
  std::string error;
  std::vector<RecordedPage> pages;
  std::vector<recording::CallRecord> calls;
  std::vector<recording::RealizeRecord> realized;
  std::vector<recording::PathRecord> paths;
  std::vector<std::vector<BYTE>> passThrough;

  size_t CallsOf(ULONG function) const;
};

// A job's output kept in memory: the bytes appear when the job finishes, never for a
// discarded job.
class MemoryJobOutput : public platform::JobOutput {
 public:
  explicit MemoryJobOutput(std::vector<BYTE>* bytes) : bytes_(bytes) {}
  bool Write(const void* data, size_t count) override;
  bool Finish(std::string* error) override;
  void Discard() override { pending_.clear(); }
  std::string LastError() const override { return {}; }

 private:
  std::vector<BYTE>* bytes_;
  std::vector<BYTE> pending_;
};

// One page's drawing; false stops the document (the test reports the API's error).
using PageDrawing = std::function<bool(platform::PrintDocument&)>;

class RecordingPrinter {
 public:
  RecordingPrinter();
  ~RecordingPrinter();
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  HANDLE handle() const { return handle_; }
  // The driver's job settings record for these settings.
  static recording::RecordingDevmode Devmode(const recording::RecordingSettings& settings);

  Recording Print(const recording::RecordingSettings& settings,
                  const std::vector<PageDrawing>& pages,
                  const platform::PrintDocument::Options& options = {});

 private:
  TempHome home_;
  HANDLE handle_ = nullptr;
};

// Parses what the driver wrote; the test fails at a record it cannot read.
Recording ReadRecording(const std::vector<BYTE>& bytes);

}  // namespace qdtest
