// Writes a page picture as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "printer_stream/page_planes.h"
#include "printer_stream/sheet_geometry.h"

namespace printer_stream {

// How the rows of a large picture are made: one after the other by the thread that
// compresses them, or on a second thread while it compresses the rows made before (the same
// file, sooner).
enum class RowComposition { InTurn, Aside };

// The picture: white, with the composed page image at its place. The file appears under
// `path` only when it is complete (it is written beside it and renamed). False, with a
// message, when it cannot be written.
bool WritePagePng(const std::string& path, const PagePlanes& planes, const PagePicture& picture,
                  int resolution, std::string& error,
                  RowComposition composition = RowComposition::InTurn);

}  // namespace printer_stream
