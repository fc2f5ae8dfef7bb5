// A decoded PNG or JPEG picture as a one-page document.
#pragma once

#include <memory>
#include <string>

#include "document_input/document.h"
#include "raster_image.h"

namespace docinput {

std::unique_ptr<Document> MakeImageDocument(std::string name, DocumentFormat format,
                                            RasterImage image);

}  // namespace docinput
