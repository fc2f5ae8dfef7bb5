// Control numbers of the paper page (template 1000) and the resources only it uses.
#pragma once

#include "platform/types.h"

enum PaperPageControl : int {
  PAPER_FIRST_CONTROL = 1001,
  PAPER_SIZE_COMBO = 1002,
  PRINT_PAPER_COMBO = 1004,
  PAPER_SOURCE_COMBO = 1006,
  PAPER_MEDIA_COMBO = 1008,
  PORTRAIT_RADIO = 1011,
  LANDSCAPE_RADIO = 1012,
  LAYOUT_ICON = 1013,
  SCALING_TEXT = 1014,
  LAYOUT_COMBO = 1016,
  DUPLEX_CHECK = 1017,
  PRINT_DETAIL_BUTTON = 1018,
  PRINT_MODE_BUTTON = 1019,
  COPIES_EDIT = 1021,
  COPIES_UPDOWN = 1022,
  PAPER_CHANGE_CHECK = 1023,
  PAPER_CHANGE_EDIT = 1024,
  INFORMATION_LIST = 1026,
  PAPER_LOGO = 1027,
  PAPER_LAST_CONTROL = 1027,
};

// The source/media warning: its text and caption.
inline constexpr UINT SOURCE_MEDIA_WARNING_STRING = 107;
inline constexpr UINT SOURCE_MEDIA_WARNING_CAPTION = 108;
// The characters allowed in the copies field; the first of them may not lead.
inline constexpr UINT COPIES_CHARACTERS_STRING = 9001;

inline constexpr int COPIES_CHARACTERS = 3;
inline constexpr int PAPER_CHANGE_CHARACTERS = 4;
