// The rows of a page picture: white, with the composed page image at its place; and a
// composer that makes them, each behind its PNG filter byte, on a thread of its own ahead of
// the thread that compresses them.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer_stream/page_planes.h"
#include "printer_stream/sheet_geometry.h"

namespace printer_stream {

// Row y of the picture, picture.width x 3 bytes of RGB.
void FillPictureRow(const PagePlanes& planes, const PagePicture& picture, int y, uint8_t* row);

// Rows of a chunk, each a filter byte and the row, and their Adler-32.
struct RowChunk {
  std::vector<uint8_t> bytes;
  size_t size = 0;
  uint32_t adler = 1;
};

// Composes a picture's rows (and takes their checksum) on a thread of its own, in chunks of
// kChunkRows rows through a ring of kChunks, ahead of the thread that takes them in order.
// The constructor throws std::system_error when no thread can be started; the destructor
// stops the thread and waits for it.
class RowComposer {
 public:
  static constexpr int kChunkRows = 16;
  static constexpr int kChunks = 8;

  RowComposer(PagePlanes& planes, const PagePicture& picture)
      : planes_(planes),
        picture_(picture),
        rowBytes_(static_cast<size_t>(picture.width) * 3 + 1),
        chunks_((picture.height + kChunkRows - 1) / kChunkRows) {
    for (RowChunk& chunk : ring_) chunk.bytes.resize(rowBytes_ * kChunkRows);
    thread_ = std::thread([this] { Run(); });
  }
  ~RowComposer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    thread_.join();
  }
  RowComposer(const RowComposer&) = delete;
  RowComposer& operator=(const RowComposer&) = delete;

  int chunks() const { return chunks_; }

  // Chunk k, once composed; Release(k) hands its place back. Null when the compressed block
  // rows of its lines do not expand (expandError()).
  const RowChunk* Take(int k) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return composed_ > k || expandFailed_; });
    return composed_ > k ? &ring_[static_cast<size_t>(k % kChunks)] : nullptr;
  }
  const std::string& expandError() const { return expandError_; }
  void Release(int k) {
    std::lock_guard lock(mutex_);
    taken_ = k + 1;
    changed_.notify_all();
  }

 private:
  void Run();

  PagePlanes& planes_;
  const PagePicture& picture_;
  const size_t rowBytes_;
  const int chunks_;
  std::array<RowChunk, kChunks> ring_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int composed_ = 0;  // chunks
  int taken_ = 0;
  bool stop_ = false;
  bool expandFailed_ = false;
  std::string expandError_;
  std::thread thread_;
};

}  // namespace printer_stream
