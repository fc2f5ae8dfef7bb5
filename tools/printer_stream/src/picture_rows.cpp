#include "printer_stream/picture_rows.h"

#include <algorithm>
#include <cstring>

#include "printer_stream/png_stream.h"

namespace printer_stream {

void FillPictureRow(const PagePlanes& planes, const PagePicture& picture, int y, uint8_t* row) {
  const size_t width = static_cast<size_t>(picture.width) * 3;
  const int imageLine = y - picture.imageY;
  if (imageLine < 0 || imageLine >= planes.length()) {
    std::memset(row, 0xFF, width);
    return;
  }
  // White around the image; the image's line is composed in full.
  const size_t left = static_cast<size_t>(picture.imageX) * 3;
  const size_t image = static_cast<size_t>(planes.width()) * 3;
  std::memset(row, 0xFF, left);
  planes.ComposeLine(imageLine, row + left);
  std::memset(row + left + image, 0xFF, width - left - image);
}

void RowComposer::Run() {
  for (int k = 0; k < chunks_; ++k) {
    {
      std::unique_lock lock(mutex_);
      // A full ring waits until half of it is free, not a wake-up per chunk.
      if (k - taken_ >= kChunks) {
        changed_.wait(lock, [&] { return stop_ || k - taken_ <= kChunks / 2; });
      }
      if (stop_) return;
    }
    RowChunk& chunk = ring_[static_cast<size_t>(k % kChunks)];
    const int first = k * kChunkRows;
    const int rows = std::min(kChunkRows, picture_.height - first);
    // The image's lines among these rows, their compressed block rows expanded first.
    const int top = std::clamp(first - picture_.imageY, 0, planes_.length());
    const int bottom = std::clamp(first + rows - picture_.imageY, 0, planes_.length());
    std::string error;
    if (!planes_.ExpandKept(top, bottom, error)) {
      std::lock_guard lock(mutex_);
      expandFailed_ = true;
      expandError_ = std::move(error);
      changed_.notify_all();
      return;
    }
    for (int i = 0; i < rows; ++i) {
      uint8_t* at = chunk.bytes.data() + rowBytes_ * static_cast<size_t>(i);
      at[0] = 0;  // no filter
      FillPictureRow(planes_, picture_, first + i, at + 1);
    }
    planes_.ReleaseKept(top, bottom);
    chunk.size = rowBytes_ * static_cast<size_t>(rows);
    chunk.adler = Adler32(1, chunk.bytes.data(), chunk.size);
    std::lock_guard lock(mutex_);
    composed_ = k + 1;
    changed_.notify_all();
  }
}

}  // namespace printer_stream
