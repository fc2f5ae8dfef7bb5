// Writes a page picture as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "printer_stream/page_planes.h"
#include "printer_stream/sheet_geometry.h"

namespace printer_stream {

// The picture: white, with the composed page image at its place. The file appears under
// `path` only when it is complete (it is written beside it and renamed). False, with a
// message, when it cannot be written.
bool WritePagePng(const std::string& path, const PagePlanes& planes, const PagePicture& picture,
                  int resolution, std::string& error);

// The same file sooner: the rows of a large picture are composed on a second thread while this
// one compresses the rows made before, and the planes' compressed block rows are expanded as
// their lines come. False with `dataFailed` when they do not expand (no file is left).
bool WritePagePngComposedAside(const std::string& path, PagePlanes& planes,
                               const PagePicture& picture, int resolution, std::string& error,
                               bool& dataFailed);

}  // namespace printer_stream
