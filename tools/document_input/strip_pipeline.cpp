#include "strip_pipeline.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "raster_rows/ink_runs.h"

namespace docinput {

namespace {

// Rows a strip (a band of the driver set at 600 dpi colour is 140 rows). Each strip is drawn
// 16 rows larger on each side (see RenderStrip), and every text line or shape that crosses
// it is drawn again: measured on a text manual on two cores, 128 rows took 20 % more time
// than 256, and 512 no less; 256 rows at 600 dpi A4 colour are 3.8 MB.
constexpr int32_t kStripRows = 256;
// Strips rendered or being rendered ahead of the replay, beyond one per worker, and the
// memory they may take: at 600 dpi A4 colour, three strips (measured as fast as four, five
// and ten with two and eight workers on text manuals and drawings, the replay and coding
// being the slower side; the fourth that 16 MB allowed took pages of progressive camera
// photographs, whose coefficients are held, to 130 MiB on eight workers).
constexpr int kStripsAhead = 2;
constexpr size_t kStripBytesAhead = size_t{12} << 20;

// Blocks of at least this size are mapped for themselves and returned to the system when
// freed. glibc otherwise raises its threshold to the size of each large block freed (up to
// 32 MB) and serves the next ones from the heap of the thread that asks, where they stay
// after they are freed: the coefficients and pixels of the pictures each worker decoded,
// a page's worth of them in every worker's heap (222 MB at the peak on 8 workers for four
// camera photographs, 190 MB with the threshold fixed).
constexpr int kMappedBlockBytes = 1 << 20;

// A strip's pixels are megabytes, made once and kept for the job, so they are asked for in
// 2 MB pages: the kernel maps each it grants with one fault instead of 512 (measured on a
// one-page drawing: 7,200 page faults a job before, 5,200 after).
template <class T>
struct StripAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t{2} << 20;

  StripAllocator() = default;
  template <class U>
  StripAllocator(const StripAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    void* memory = bytes < kHugePage
                       ? std::malloc(bytes)
                       : std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) & ~(kHugePage - 1));
    if (memory == nullptr) throw std::bad_alloc();
    // The whole 2 MB pages only: the rest of the last one is never touched.
    if (bytes >= kHugePage) ::madvise(memory, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) noexcept { std::free(memory); }

  friend bool operator==(const StripAllocator&, const StripAllocator&) { return true; }
  friend bool operator!=(const StripAllocator&, const StripAllocator&) { return false; }
};

using StripPixels = std::vector<uint8_t, StripAllocator<uint8_t>>;

enum class StripState : uint8_t { kWaiting, kRendering, kReady, kFailed, kLetGo };

struct Strip {
  int page = 0;  // in printing order
  int32_t top = 0;
  int32_t rows = 0;
  StripState state = StripState::kWaiting;
  StripPixels pixels;
  std::vector<bool> ink;  // per row: not white
  int32_t margin = 0;     // rows of the pixels above the strip's first
};

struct PageInfo {
  size_t firstStrip = 0;
  size_t endStrip = 0;
  std::string error;
  bool finished = false;
};

}  // namespace

struct StripPipeline::State {
  State(Document& d, std::vector<int> p, std::vector<PagePlacement> pl, PixelFormat f)
      : document(d), pages(std::move(p)), placements(std::move(pl)), format(f) {}

  Document& document;
  const std::vector<int> pages;
  const std::vector<PagePlacement> placements;
  const PixelFormat format;
  int ahead = 0;  // strips handed out beyond the first one not let go, at most

  std::mutex lock;
  std::condition_variable workers;  // a strip may be handed out, or a page prepared
  std::condition_variable replay;   // a strip is done, or a page cannot be
  bool stopped = false;
  std::vector<PageInfo> info;
  std::vector<Strip> strips;
  size_t nextStrip = 0;    // the next to hand out
  size_t letGo = 0;        // every strip before it is let go
  size_t letGoTarget = 0;  // every strip before it is to be let go
  std::vector<StripPixels> spare;
  std::unique_ptr<PageStrips> current;  // the page whose strips are being rendered
  int currentPage = -1;
  bool preparing = false;
  int rendering = 0;  // strips of the current page being rendered

  ptrdiff_t Stride(int page) const {
    return AlignedStride(placements[static_cast<size_t>(page)].visible.width, format);
  }
  bool Skipped(const Strip& s) const {
    const PageInfo& p = info[static_cast<size_t>(s.page)];
    return p.finished || !p.error.empty();
  }
  void LetGoUpTo(size_t end);
  void Work(int worker);
  bool Rows(int page, LONG top, LONG bottom, const platform::BitmapRows::Take& take,
            std::string* error);
};

void StripPipeline::State::LetGoUpTo(size_t end) {
  letGoTarget = std::max(letGoTarget, end);
  // A strip being rendered is let go by its worker, when it is done.
  for (; letGo < letGoTarget && strips[letGo].state != StripState::kRendering; ++letGo) {
    Strip& s = strips[letGo];
    if (!s.pixels.empty()) spare.push_back(std::move(s.pixels));
    s.pixels = {};
    s.ink = {};
    s.state = StripState::kLetGo;
  }
  workers.notify_all();
}

void StripPipeline::State::Work(int worker) {
  std::unique_lock<std::mutex> hold(lock);
  for (;;) {
    if (stopped) return;
    if (nextStrip == strips.size()) {
      if (current != nullptr && rendering == 0 && !preparing) {
        std::unique_ptr<PageStrips> done = std::move(current);
        currentPage = -1;
        hold.unlock();
        done.reset();
        hold.lock();
        continue;
      }
      workers.wait(hold);
      continue;
    }
    Strip& s = strips[nextStrip];
    if (Skipped(s) || nextStrip < letGoTarget) {
      if (s.state == StripState::kWaiting) s.state = StripState::kLetGo;
      ++nextStrip;
      replay.notify_all();
      continue;
    }
    if (s.page != currentPage) {
      // The page is prepared once every strip of the page before has been rendered.
      if (preparing || rendering > 0) {
        workers.wait(hold);
        continue;
      }
      preparing = true;
      std::unique_ptr<PageStrips> done = std::move(current);
      const int page = s.page;
      hold.unlock();
      done.reset();
      InputError error;
      std::unique_ptr<PageStrips> next =
          document.preparePage(worker, pages[static_cast<size_t>(page)],
                               placements[static_cast<size_t>(page)], format, &error);
      hold.lock();
      preparing = false;
      if (next == nullptr) {
        info[static_cast<size_t>(page)].error = error.message;
      } else {
        current = std::move(next);
        currentPage = page;
      }
      workers.notify_all();
      replay.notify_all();
      continue;
    }
    if (nextStrip >= letGo + static_cast<size_t>(ahead)) {
      workers.wait(hold);
      continue;
    }
    const size_t index = nextStrip++;
    s.state = StripState::kRendering;
    ++rendering;
    const ptrdiff_t stride = Stride(s.page);
    StripPixels pixels;
    if (!spare.empty()) {
      pixels = std::move(spare.back());
      spare.pop_back();
    }
    const int32_t top = s.top, rows = s.rows;
    PageStrips* page = current.get();
    const int32_t margin = page->margin();
    pixels.resize(static_cast<size_t>(stride) * static_cast<size_t>(rows + 2 * margin));
    hold.unlock();
    InputError error;
    uint8_t* own = pixels.data() + margin * stride;
    const bool ok = page->renderRows(worker, top, rows, own, stride, &error);
    std::vector<bool> ink(static_cast<size_t>(rows));
    if (ok) {
      const size_t bytes =
          static_cast<size_t>(placements[static_cast<size_t>(s.page)].visible.width) *
          static_cast<size_t>(BytesPerPixel(format));
      for (int32_t y = 0; y < rows; ++y) {
        ink[static_cast<size_t>(y)] = !rasterrows::AllBytesAre(own + y * stride, bytes, 255);
      }
    }
    hold.lock();
    --rendering;
    Strip& done = strips[index];
    if (ok) {
      done.pixels = std::move(pixels);
      done.ink = std::move(ink);
      done.margin = margin;
      done.state = StripState::kReady;
    } else {
      PageInfo& p = info[static_cast<size_t>(done.page)];
      if (p.error.empty()) p.error = error.message;
      done.state = StripState::kFailed;
      spare.push_back(std::move(pixels));
    }
    replay.notify_all();
    if (letGo < letGoTarget) LetGoUpTo(letGoTarget);
    if (rendering == 0) workers.notify_all();
  }
}

bool StripPipeline::State::Rows(int page, LONG top, LONG bottom,
                                const platform::BitmapRows::Take& take, std::string* error) {
  std::unique_lock<std::mutex> hold(lock);
  const PageInfo& p = info[static_cast<size_t>(page)];
  const ptrdiff_t stride = Stride(page);
  for (size_t index = p.firstStrip; index < p.endStrip; ++index) {
    Strip& s = strips[index];
    if (s.top + s.rows <= top) continue;
    if (s.top >= bottom) break;
    replay.wait(hold, [&] {
      return stopped || (s.state != StripState::kWaiting && s.state != StripState::kRendering) ||
             !p.error.empty();
    });
    if (s.state != StripState::kReady) {
      *error = !p.error.empty() ? p.error
               : stopped        ? std::string("the document's rendering has stopped")
                                : "rows " + std::to_string(top) + " to " + std::to_string(bottom) +
                               " of the page were asked for again";
      return false;
    }
    // The runs of rows with ink in this strip's part of the range.
    const int32_t from = std::max<int32_t>(top, s.top) - s.top;
    const int32_t to = std::min<int32_t>(bottom, s.top + s.rows) - s.top;
    const uint8_t* pixels = s.pixels.data() + s.margin * stride;
    const std::vector<bool> ink = s.ink;
    hold.unlock();
    if (!rasterrows::ForEachInkRun(ink, from, to, [&](int32_t y, int32_t rows) {
          return take(s.top + y, rows, pixels + y * stride);
        })) {
      return false;
    }
    hold.lock();
    if (s.top + s.rows <= bottom) LetGoUpTo(index + 1);
  }
  return true;
}

namespace {

class PageRows final : public platform::BitmapRows {
 public:
  PageRows(std::shared_ptr<StripPipeline::State> state, int page)
      : state_(std::move(state)), page_(page) {}
  bool Rows(LONG top, LONG bottom, const Take& take, std::string* error) override {
    return state_->Rows(page_, top, bottom, take, error);
  }

 private:
  std::shared_ptr<StripPipeline::State> state_;
  int page_;
};

}  // namespace

StripPipeline::StripPipeline(Document& document, std::vector<int> pages,
                             std::vector<PagePlacement> placements, PixelFormat format)
    : state_(std::make_shared<State>(document, std::move(pages), std::move(placements), format)) {
  State& s = *state_;
  for (size_t n = 0; n < s.pages.size(); ++n) {
    PageInfo page;
    page.firstStrip = s.strips.size();
    const int32_t height = s.placements[n].visible.height;
    for (int32_t top = 0; top < height; top += kStripRows) {
      Strip strip;
      strip.page = static_cast<int>(n);
      strip.top = top;
      strip.rows = std::min(kStripRows, height - top);
      s.strips.push_back(std::move(strip));
    }
    page.endStrip = s.strips.size();
    s.info.push_back(std::move(page));
  }
  static std::once_flag mapped;
  std::call_once(mapped, [] { mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes); });
  const int workers = std::max(1, document.stripWorkers());
  // As many strips ahead as the memory for them allows, at least three (one drawn, one
  // rendered, one being rendered) and at most one per worker and two more.
  size_t widest = 0;
  for (size_t n = 0; n < s.pages.size(); ++n) {
    widest = std::max(widest, static_cast<size_t>(s.Stride(static_cast<int>(n))));
  }
  const size_t stripBytes = std::max<size_t>(1, widest * kStripRows);
  s.ahead = std::clamp(static_cast<int>(kStripBytesAhead / stripBytes), 3, workers + kStripsAhead);
  for (int w = 0; w < workers; ++w) {
    threads_.emplace_back([state = state_.get(), w] { state->Work(w); });
  }
}

StripPipeline::~StripPipeline() {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->stopped = true;
    state_->workers.notify_all();
    state_->replay.notify_all();
  }
  for (std::thread& t : threads_) t.join();
  // The prepared page goes with the document's workers, before the document may go.
  state_->current.reset();
}

std::shared_ptr<platform::BitmapRows> StripPipeline::Rows(int n) {
  return std::make_shared<PageRows>(state_, n);
}

void StripPipeline::FinishPage(int n) {
  std::lock_guard<std::mutex> hold(state_->lock);
  PageInfo& page = state_->info[static_cast<size_t>(n)];
  page.finished = true;
  state_->LetGoUpTo(page.endStrip);
}

std::string StripPipeline::PageError(int n) {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->info[static_cast<size_t>(n)].error;
}

}  // namespace docinput
