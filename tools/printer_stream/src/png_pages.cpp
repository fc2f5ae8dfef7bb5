#include "printer_stream/png_pages.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "printer_stream/page_png.h"

namespace printer_stream {
namespace {

namespace fs = std::filesystem;

std::string PictureName(int page) { return "page-" + std::to_string(page) + ".png"; }

int ResolutionOf(const PageRecord& page) {
  return page.settings.printMode != nullptr ? page.settings.printMode->resolution : 300;
}

// Each page written as it ends, its rows composed from the kept block rows one after the
// other (no page is painted whole).
class SequentialSink : public PageSink {
 public:
  explicit SequentialSink(fs::path directory) : directory_(std::move(directory)) {}

  bool TakePage(PageRecord& page, std::unique_ptr<PagePlanes>& planes,
                std::string& error) override {
    return WritePage(page, *planes, error);
  }

  bool WritePage(PageRecord& page, const PagePlanes& planes, std::string& error) override {
    const std::string name = PictureName(page.number);
    if (!WritePagePng((directory_ / name).string(), planes, page.picture, ResolutionOf(page),
                      error)) {
      return false;
    }
    page.picturePath = name;
    return true;
  }

 private:
  fs::path directory_;
};

// A page whose picture was not written: its error, and whether its compressed block rows
// did not expand (rather than the file not being written).
struct PageFailure {
  int page = 0;
  std::string error;
  bool dataFailed = false;
};

// Each page handed to a thread of its own, at most `threads` at once; the decoder waits for
// a free one. The page's thread expands and composes its rows from the block rows kept in
// the stream on a second thread while it compresses them, so that a page in flight holds
// little more than its ring of rows. Once a page has failed, no further page is taken.
class ParallelSink : public PageSink {
 public:
  ParallelSink(fs::path directory, unsigned threads)
      : directory_(std::move(directory)), threads_(threads) {}

  ~ParallelSink() override { Wait(); }

  bool WritePage(PageRecord& page, const PagePlanes& planes, std::string& error) override {
    // Planes the caller keeps are written at once.
    return SequentialSink(directory_).WritePage(page, planes, error);
  }

  bool TakePage(PageRecord& page, std::unique_ptr<PagePlanes>& planes,
                std::string& error) override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return running_ < threads_; });
    if (!failures_.empty()) {
      error = failures_.begin()->second.error;
      return false;
    }
    ++running_;
    const int number = page.number;
    page.picturePath = PictureName(number);
    written_.push_back(number);
    workers_.emplace_back([this, number, planes = std::move(planes), picture = page.picture,
                           resolution = ResolutionOf(page)]() mutable {
      PageFailure failure{number, {}, false};
      const bool ok =
          WritePagePngComposedAside((directory_ / PictureName(number)).string(), *planes, picture,
                                    resolution, failure.error, failure.dataFailed);
      planes.reset();
      std::lock_guard done(mutex_);
      if (!ok) failures_.emplace(number, std::move(failure));
      --running_;
      changed_.notify_all();
    });
    return true;
  }

  // Waits for every page; the first page that failed.
  std::optional<PageFailure> Wait() {
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    if (failures_.empty()) return std::nullopt;
    return failures_.begin()->second;
  }

  const std::vector<int>& written() const { return written_; }

 private:
  fs::path directory_;
  unsigned threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  unsigned running_ = 0;
  std::map<int, PageFailure> failures_;  // by page number
  std::vector<std::thread> workers_;
  std::vector<int> written_;  // the pages handed to a thread
};

// The pages as the sequential sink leaves them when page `failed` cannot be written: those
// before it written, it failing with `error`.
class ReplaySink : public PageSink {
 public:
  ReplaySink(int failed, std::string error) : failed_(failed), error_(std::move(error)) {}

  bool WritePage(PageRecord& page, const PagePlanes&, std::string& error) override {
    if (page.number < failed_) {
      page.picturePath = PictureName(page.number);
      return true;
    }
    error = error_;
    return false;
  }

 private:
  int failed_;
  std::string error_;
};

// The pages as the sequential sink leaves them when the stream stops inside page `from`:
// those before it written already, it and any after written now.
class ResumeSink : public PageSink {
 public:
  ResumeSink(int from, fs::path directory) : from_(from), rest_(std::move(directory)) {}

  bool WritePage(PageRecord& page, const PagePlanes& planes, std::string& error) override {
    if (page.number >= from_) return rest_.WritePage(page, planes, error);
    page.picturePath = PictureName(page.number);
    return true;
  }

 private:
  int from_;
  SequentialSink rest_;
};

}  // namespace

DecodeReport DecodeToPngFiles(std::span<const uint8_t> stream, const DecodeOptions& options,
                              const fs::path& directory, unsigned threads) {
  if (threads <= 1) {
    SequentialSink sink(directory);
    return DecodeStream(stream, options, &sink);
  }
  // The page's threads expand its Modified Huffman data.
  DecodeOptions inStream = options;
  inStream.keepInStream = true;
  ParallelSink sink(directory, threads);
  DecodeReport report = DecodeStream(stream, inStream, &sink);
  const auto failure = sink.Wait();
  if (!failure) return report;
  // Decoding went on past the page that failed: decode again, stopping where the sequential
  // writer would have stopped, and take away the later pictures.
  for (int number : sink.written()) {
    const fs::path picture = directory / PictureName(number);
    std::error_code ignored;
    // A FIFO or a device the picture went into stays.
    if (number > failure->page && fs::is_regular_file(fs::symlink_status(picture, ignored))) {
      fs::remove(picture, ignored);
    }
  }
  if (failure->dataFailed) {
    // The page's image data are wrong: the decoder, expanding them as it reads them, stops
    // the stream inside that page, which is written as the sequential writer writes it.
    ResumeSink resume(failure->page, directory);
    return DecodeStream(stream, options, &resume);
  }
  ReplaySink replay(failure->page, failure->error);
  return DecodeStream(stream, options, &replay);
}

}  // namespace printer_stream
