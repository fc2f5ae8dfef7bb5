#pragma once

#include <memory>
#include <string>

#include "shared/epd.h"

namespace qdtest {

struct EpdDeleter {
  void operator()(EpdInfo* m) const { DestroyEpdInfo(m); }
};
using EpdPtr = std::unique_ptr<EpdInfo, EpdDeleter>;

// Builds a model from EPD text (written as is: callers choose the line ends).
EpdPtr ParseEpdText(const std::string& text, LONG flags = EPD_READ_ALL);

std::string Utf8(const WCHAR* text);
int ListLength(const ListItem* head);

}  // namespace qdtest
