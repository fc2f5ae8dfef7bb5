// Ghostscript's library (libgs) running its display device, which renders each page into
// a buffer of ours; text and graphics anti-aliasing at their defaults (off), as the
// printer devices run.
#include <cstddef>

#include <ghostscript/gdevdsp.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pdf_rasterizer.h"

namespace qdbench {

namespace {

// Travels through the library as an opaque handle: RasterizeWithGhostscript sets run, Size sets
// image and bytes, and Page reads all three. It must outlive the instance that holds its address.
struct DisplayState {
  unsigned char* image = nullptr;
  size_t bytes = 0;
  RasterRun* run = nullptr;
};

int Open(void*, void*) { return 0; }
int Preclose(void*, void*) { return 0; }
int Close(void*, void*) { return 0; }
int Presize(void*, void*, int, int, int, unsigned int) { return 0; }
// Notes where the page lies and how many bytes it spans, since Page is given neither. Raster times
// height includes any padding at the row ends.
int Size(void* handle, void*, int, int height, int raster, unsigned int, unsigned char* image) {
  auto* state = static_cast<DisplayState*>(handle);
  state->image = image;
  state->bytes = static_cast<size_t>(raster) * height;
  return 0;
}
int Sync(void*, void*) { return 0; }
// The page buffer is ours and kept across pages and runs, as for the other renderers.
void* Allocate(void*, void*, size_t size) {
  // Grows but never shrinks, so a smaller page reuses the larger block. It is one buffer for the
  // whole process, so only one instance may render at a time.
  static std::vector<unsigned char> buffer;
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}
// The vector in Allocate keeps the memory for the next page or run.
int Free(void*, void*, void*) { return 0; }
int Page(void* handle, void*, int, int) {
  auto* state = static_cast<DisplayState*>(handle);
  SamplePage(state->image, state->bytes, state->run);
  return 0;
}

display_callback MakeCallback() {
  display_callback callback{};
  callback.size = sizeof(callback);
  callback.version_major = DISPLAY_VERSION_MAJOR;
  callback.version_minor = DISPLAY_VERSION_MINOR;
  callback.display_open = Open;
  callback.display_preclose = Preclose;
  callback.display_close = Close;
  callback.display_presize = Presize;
  callback.display_size = Size;
  callback.display_sync = Sync;
  callback.display_page = Page;
  callback.display_memalloc = Allocate;
  callback.display_memfree = Free;
  return callback;
}

int Callout(void*, void* handle, const char* device, int id, int size, void* data) {
  // Only the display device's request for its callback table is answered; the size check ensures
  // that data can hold the answer.
  if (!device || std::string(device) != "display" || id != DISPLAY_CALLOUT_GET_CALLBACK ||
      size < static_cast<int>(sizeof(gs_display_get_callback_t))) {
    return -1;
  }
  // Static because the library keeps using the table after this call returns.
  static display_callback callback = MakeCallback();
  auto* answer = static_cast<gs_display_get_callback_t*>(data);
  answer->callback = &callback;
  // Comes back as the first argument of each callback.
  answer->caller_handle = handle;
  return 0;
}

// Claims the whole length as written, so output is dropped without looking like a failed write.
int Quiet(void*, const char*, int length) { return length; }

}  // namespace

bool RasterizeWithGhostscript(const std::string& path, int dpi, bool grey, RasterRun* run) {
  void* instance = nullptr;
  if (gsapi_new_instance(&instance, nullptr) < 0) return false;
  DisplayState state;
  state.run = run;
  gsapi_set_stdio(instance, nullptr, Quiet, Quiet);
  // Must precede gsapi_init_with_args, which opens the display device and so asks for the
  // callbacks.
  gsapi_register_callout(instance, Callout, &state);
  const unsigned format = unsigned{grey ? DISPLAY_COLORS_GRAY : DISPLAY_COLORS_RGB} |
                          unsigned{DISPLAY_ALPHA_NONE} | unsigned{DISPLAY_DEPTH_8} |
                          unsigned{DISPLAY_BIGENDIAN} | unsigned{DISPLAY_TOPFIRST};
  std::vector<std::string> args = {"gs",
                                   "-q",
                                   "-dSAFER",
                                   "-dBATCH",
                                   "-dNOPAUSE",
                                   "-sDEVICE=display",
                                   "-r" + std::to_string(dpi),
                                   "-dDisplayFormat=" + std::to_string(format),
                                   path};
  std::vector<char*> argv;
  // Pointers are taken once args is complete, as growing it could move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  int code = gsapi_init_with_args(instance, static_cast<int>(argv.size()), argv.data());
  const int exitCode = gsapi_exit(instance);
  // Quit is how a normal end may be reported, so it counts as success.
  if (code == gs_error_Quit) code = 0;
  gsapi_delete_instance(instance);
  return code == 0 && exitCode == 0;
}

}  // namespace qdbench
