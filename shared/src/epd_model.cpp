// Building the device description model from the sections of an EPD file.
#include <cstring>
#include <iterator>

#include "shared/driver_services.h"
#include "shared/epd.h"

namespace {

// Reads the tokens of one line. Tokens never run past the line end: once the line is over,
// a missing token reads as the empty text.
class LineReader {
 public:
  // The state is borrowed, and its position moves as tokens are read. A reader serves a single
  // line and can't be reused for the next.
  explicit LineReader(EpdFileInfo* state) : state_(state) {}

  void Next(char* buffer, size_t bufferSize) {
    if (over_) return;
    SkipSpace(state_);
    over_ = GetParameter(state_, buffer, bufferSize) == 0;
  }
  // The keyword of a "List::"/"Edit::" line stands directly after its prefix: a space or tab
  // there reads an empty keyword, which names nothing, so the line is ignored.
  void NextAfterPrefix(char* buffer, size_t bufferSize) {
    if (over_) return;
    over_ = GetParameter(state_, buffer, bufferSize) == 0;
  }
  bool Over() const { return over_; }
  void Finish() {
    if (!over_) SkipLine(state_);
    over_ = true;
  }

 private:
  EpdFileInfo* state_;
  bool over_ = false;
};

// The values of a "Physical:" line in order.
constexpr const char* kPhysicalFields[9] = {"PaperId",        "Width",           "Length",
                                            "PrintableWidth", "PrintableLength", "Layout2Width",
                                            "Layout2Length",  "Layout4Width",    "Layout4Length"};

// The line of the text at the position, 1 for the first.
LONG LineNumberAt(const EpdFileInfo* s) {
  LONG line = 1;
  for (DWORD i = 0; i < s->position && i + 1 < s->size; ++i) {
    if (s->data[i] == '\r' && s->data[i + 1] == '\n') ++line;
  }
  return line;
}

bool IsEnd(const EpdFileInfo* s, const char* keyword) {
  return std::strcmp(keyword, s->endMarker.name) == 0;
}

template <typename T>
void AppendToChain(T** head, T* item) {
  while (*head != nullptr) head = &(*head)->next;
  *head = item;
}

// Where a "Default:" keyword writes into the job settings record, and at which width.
struct DefaultField {
  LONG id;
  size_t offset;
  int width;  // bytes: 1, 2 or 4; 0 for the two texts
};

// Offsets count from the start of the whole DriverDevmode, so one base pointer reaches both the
// public and the private part. Id 2 has two rows below, which keeps the paper size equal in both.
#define PUB(field) offsetof(DriverDevmode, dmPublic) + offsetof(DEVMODEW, field)
#define PRV(field) offsetof(DriverDevmode, dmPrivate) + offsetof(PrivateDevmode, field)
// clang-format off
constexpr DefaultField kDefaultFields[] = {
    {1, PUB(dmOrientation), 2},         {2, PUB(dmPaperSize), 2},
    {2, PRV(PaperSize), 2},             {3, PUB(dmColor), 2},
    {4, PUB(dmCopies), 2},              {5, PUB(dmPaperWidth), 2},
    {6, PUB(dmPaperLength), 2},         {7, PUB(dmPrintQuality), 2},
    {8, PUB(dmDuplex), 2},              {9, PUB(dmDefaultSource), 2},
    {10, PRV(PrintPaper), 2},           {11, PRV(PaperMedia), 1},
    {12, PRV(SizeUnit), 1},             {13, PRV(CustomPaperWidthMm), 4},
    {14, PRV(CustomPaperLengthMm), 4},  {15, PRV(CustomPaperWidthInch), 4},
    {16, PRV(CustomPaperLengthInch), 4}, {17, PRV(Layout), 1},
    {18, PRV(Layout2Order), 1},         {19, PRV(Layout4Order), 1},
    {20, PRV(LayoutFrame), 1},          {21, PRV(Binding), 1},
    {22, PRV(BindingValue), 4},         {23, PRV(ColorMode), 1},
    {24, PRV(CustomColorMode), 1},      {25, PRV(ColorLevel), 1},
    {26, PRV(BGUCR), 4},                {27, PRV(Stamp), 4},
    {28, PRV(StampText), 1},            {29, PRV(Smoothing), 4},
    {30, PRV(TonerSave), 4},            {31, PRV(WhitePaper), 4},
    {32, PRV(WakeUp), 4},               {33, PRV(EMFSpool), 4},
    {34, PRV(SpecialText), 4},          {35, PRV(TagPaper), 1},
    {36, PRV(TagPaperSource), 2},       {37, PRV(PaperChange), 4},
    {38, PRV(PaperChangeMessage), 0},   {39, PRV(UserInfomation), 4},
    {40, PRV(UserInfomationMessage), 0}, {41, PRV(DuplexUnit), 4},
    {42, PRV(Fine), 4},                 {43, PRV(Compress), 4},
};
// clang-format on
#undef PUB
#undef PRV

// These ids get special handling in SetDefaultDevmodeForEpd and must agree with kDefaults in
// epd_keywords.cpp.
constexpr LONG kPaperChangeId = 37;
constexpr LONG kPaperChangeMessageId = 38;
constexpr LONG kUserInfomationMessageId = 40;

}  // namespace

// Returns the address of the head pointer, not the head, so that the first item can be hung into
// an empty chain. Ids of ranges, and 0 for an unknown keyword, give null.
ListItem** LogicalList(EpdInfo* m, LONG id) {
  switch (id) {
    case 1: return &m->PaperSizeList;
    case 2: return &m->PrintPaperList;
    case 3: return &m->PrintSourceList;
    case 4: return &m->PaperMediaList;
    case 10: return &m->LayoutList;
    case 11: return &m->LineTypeList;
    case 13: return &m->PreviewList;
    case 14: return &m->BaseColorList;
    case 28: return &m->StampStyleList;
    case 29: return &m->StampPositionList;
    case 30: return &m->StampColorList;
    default: return nullptr;
  }
}

// The counterpart of LogicalList for keywords with a minimum and a maximum; ids of lists give null
// here.
EditRange* LogicalRange(EpdInfo* m, LONG id) {
  switch (id) {
    case 5: return &m->Copies;
    case 6: return &m->WidthMm;
    case 7: return &m->LengthMm;
    case 8: return &m->WidthInch;
    case 9: return &m->LengthInch;
    case 12: return &m->Binding;
    case 15: return &m->Lightness;
    case 16: return &m->Satruration;
    case 17: return &m->Contrast;
    case 18: return &m->Red;
    case 19: return &m->Green;
    case 20: return &m->Blue;
    case 21: return &m->Black;
    case 22: return &m->Cyan;
    case 23: return &m->Magenta;
    case 24: return &m->Yellow;
    case 25: return &m->FontSize;
    case 26: return &m->Density;
    case 27: return &m->Angle;
    default: return nullptr;
  }
}

// Id 1 is the device name and not a module file, so the valid ids start at 2 and map to index id -
// 2. A module that the EPD file doesn't name gives an empty text, not null.
const WCHAR* EpdModuleFileName(const EpdInfo* m, LONG moduleId) {
  if (m == nullptr || moduleId < 2 || moduleId > 21) return nullptr;
  return m->ModuleName[moduleId - 2];
}

void SetModuleNameForEpd(EpdInfo* m, LONG moduleId, const char* text) {
  if (moduleId == EpdModule::DeviceName) {
    AsciiToUnicode(m->DeviceName, text, EPD_DEVICE_NAME_UNITS);
  } else if (moduleId >= 2 && moduleId <= 21) {
    AsciiToUnicode(m->ModuleName[moduleId - 2], text, EPD_MODULE_NAME_UNITS);
  }
}

// Runs from the line after "Module:" to "End:" or the end of the text. Lines with unknown keywords
// are dropped whole by Finish, and a repeated keyword overwrites the earlier name.
void FillEpdModuleInfo(EpdFileInfo* s, EpdInfo* m) {
  while (s->position < s->size) {
    if (SkipInvalidString(s)) continue;
    LineReader line(s);
    char keyword[EPD_MODULE_TOKEN_SIZE] = {};
    line.Next(keyword, sizeof keyword);
    if (IsEnd(s, keyword)) {
      line.Finish();
      return;
    }
    LONG id = LookupKeyword(s->moduleTable, keyword);
    if (id != 0) {
      char value[EPD_MODULE_TOKEN_SIZE] = {};
      line.Next(value, sizeof value);
      SetModuleNameForEpd(m, id, value);
    }
    line.Finish();
  }
}

void FillListSection(EpdFileInfo* s, EpdInfo* m) {
  LineReader line(s);
  char keyword[EPD_TOKEN_SIZE] = {};
  line.NextAfterPrefix(keyword, sizeof keyword);
  ListItem** head = LogicalList(m, LookupKeyword(s->logicalTable, keyword));
  if (head != nullptr) {
    char label[EPD_TOKEN_SIZE] = {};
    char value[EPD_TOKEN_SIZE] = {};
    line.Next(label, sizeof label);
    line.Next(value, sizeof value);
    auto* item = static_cast<ListItem*>(AllocateGlobalMemory(sizeof(ListItem)));
    if (item != nullptr) {
      AsciiToUnicode(item->Label, label, sizeof item->Label / sizeof(WCHAR));
      item->Value = GetValue(s, value);
      AppendToChain(head, item);
    }
  }
  line.Finish();
}

void FillEditSection(EpdFileInfo* s, EpdInfo* m) {
  LineReader line(s);
  char keyword[EPD_TOKEN_SIZE] = {};
  line.NextAfterPrefix(keyword, sizeof keyword);
  EditRange* range = LogicalRange(m, LookupKeyword(s->logicalTable, keyword));
  if (range != nullptr) {
    char low[EPD_TOKEN_SIZE] = {};
    char high[EPD_TOKEN_SIZE] = {};
    line.Next(low, sizeof low);
    line.Next(high, sizeof high);
    range->Min = GetValue(s, low);
    range->Max = GetValue(s, high);
  }
  line.Finish();
}

void FillEpdLogicalInfo(EpdFileInfo* s, EpdInfo* m) {
  while (s->position < s->size) {
    if (SkipInvalidString(s)) continue;
    char prefix[EPD_TOKEN_SIZE] = {};
    // A result of 0 means that "End:" or the end of the text was reached. A line without "::"
    // comes back as an unknown prefix and is skipped below.
    if (GetSection(s, prefix, sizeof prefix) == 0) return;
    switch (LookupKeyword(s->subBlockTable, prefix)) {
      case EPD_SUBBLOCK_LIST: FillListSection(s, m); break;
      case EPD_SUBBLOCK_EDIT: FillEditSection(s, m); break;
      default: SkipLine(s); break;
    }
  }
}

void SetDefaultDevmodeForEpd(EpdFileInfo* s, EpdInfo* m, LONG id, const char* text) {
  auto* record = reinterpret_cast<BYTE*>(&m->DefaultDevmode);
  if (id == kPaperChangeMessageId || id == kUserInfomationMessageId) {
    PrivateDevmode& p = m->DefaultDevmode.dmPrivate;
    if (id == kPaperChangeMessageId) {
      AsciiToUnicode(p.PaperChangeMessage, text, sizeof p.PaperChangeMessage / sizeof(WCHAR));
    } else {
      AsciiToUnicode(p.UserInfomationMessage, text, sizeof p.UserInfomationMessage / sizeof(WCHAR));
    }
    return;
  }
  LONG value = GetValue(s, text);
  if (id == kPaperChangeId) value = static_cast<SHORT>(value);
  for (const DefaultField& f : kDefaultFields) {
    if (f.id != id) continue;
    if (f.width == 1) {
      auto v = static_cast<BYTE>(value);
      std::memcpy(record + f.offset, &v, 1);
    } else if (f.width == 2) {
      auto v = static_cast<SHORT>(value);
      std::memcpy(record + f.offset, &v, 2);
    } else if (f.width == 4) {
      std::memcpy(record + f.offset, &value, 4);
    }
  }
}

// Fields whose keyword is absent keep the zeros from the model's allocation.
void FillEpdDefaultInfo(EpdFileInfo* s, EpdInfo* m) {
  while (s->position < s->size) {
    if (SkipInvalidString(s)) continue;
    LineReader line(s);
    char keyword[EPD_TOKEN_SIZE] = {};
    line.Next(keyword, sizeof keyword);
    if (IsEnd(s, keyword)) {
      line.Finish();
      return;
    }
    LONG id = LookupKeyword(s->defaultTable, keyword);
    if (id != 0) {
      char value[EPD_TOKEN_SIZE] = {};
      line.Next(value, sizeof value);
      SetDefaultDevmodeForEpd(s, m, id, value);
    }
    line.Finish();
  }
}

void SetPhysicalInfoForEpd(EpdFileInfo* s, EpdInfo* m, LONG physicalId) {
  if (physicalId != 1) return;
  const LONG lineNumber = LineNumberAt(s);
  LineReader line(s);
  LONG values[9] = {};
  for (LONG& v : values) {
    char token[EPD_TOKEN_SIZE] = {};
    line.Next(token, sizeof token);
    v = GetValue(s, token);
  }
  line.Finish();
  for (size_t i = 1; i < std::size(values); ++i) {
    const LONG limit = i <= 2 ? EPD_PAPER_SIZE_MAX : EPD_PAPER_PIXELS_MAX;
    if (values[i] >= 0 && values[i] <= limit) continue;
    if (m->Fault.Line == 0) {
      m->Fault.Line = lineNumber;
      m->Fault.Value = values[i];
      std::strncpy(m->Fault.Field, kPhysicalFields[i], sizeof m->Fault.Field - 1);
    }
    return;
  }
  auto* paper = static_cast<PhysicalPaper*>(AllocateGlobalMemory(sizeof(PhysicalPaper)));
  if (paper == nullptr) return;
  paper->PaperId = values[0];
  paper->Width = values[1];
  paper->Length = values[2];
  paper->PrintableWidth = values[3];
  paper->PrintableLength = values[4];
  paper->Layout2Width = values[5];
  paper->Layout2Length = values[6];
  paper->Layout4Width = values[7];
  paper->Layout4Length = values[8];
  AppendToChain(&m->PaperInfoList, paper);
}

void FillEpdPhysicalInfo(EpdFileInfo* s, EpdInfo* m) {
  while (s->position < s->size) {
    if (SkipInvalidString(s)) continue;
    char keyword[EPD_TOKEN_SIZE] = {};
    // The end of the line is tracked by hand because SetPhysicalInfoForEpd opens its own
    // LineReader, which assumes that the line goes on. Calling it after the line is over would
    // read the next line as paper sizes.
    bool over = GetParameter(s, keyword, sizeof keyword) == 0;
    if (IsEnd(s, keyword)) {
      if (!over) SkipLine(s);
      return;
    }
    LONG id = LookupKeyword(s->physicalTable, keyword);
    if (id != 0 && !over) {
      SetPhysicalInfoForEpd(s, m, id);
    } else if (!over) {
      SkipLine(s);
    }
  }
}

// Null means that the model itself couldn't be allocated. A null file, or a parser state that
// can't be created, gives a zeroed model with empty lists.
EpdInfo* FillEpdInfo(HANDLE textFile, LONG flags) {
  auto* m = static_cast<EpdInfo*>(AllocateGlobalMemory(sizeof(EpdInfo)));
  if (m == nullptr) return nullptr;
  EpdFileInfo* s = CreateEpdFileInfo(textFile);
  if (s == nullptr) return m;
  // AnalyzeFile returns the id of the next section heading and stores the "#define" lines it meets
  // on the way, also inside a section that is passed over. Names are resolved while reading, so a
  // define must come before its use.
  for (LONG id = AnalyzeFile(s); id != 0; id = AnalyzeFile(s)) {
    // With flags 5, bits 0 and 2 are set, so "Module:" and "Default:" are read and the other two
    // sections are not.
    if ((flags & (1 << (id - 1))) == 0) continue;  // passed over line by line
    switch (id) {
      case EPD_SECTION_MODULE: FillEpdModuleInfo(s, m); break;
      case EPD_SECTION_LOGICAL: FillEpdLogicalInfo(s, m); break;
      case EPD_SECTION_DEFAULT: FillEpdDefaultInfo(s, m); break;
      case EPD_SECTION_PHYSICAL: FillEpdPhysicalInfo(s, m); break;
      default: break;
    }
  }
  DestoryEpdFileInfo(s);
  return m;
}

EpdInfo* CreateEpdInfo(HANDLE handle, LPCWSTR deviceName, LONG flags) {
  WCHAR path[FILE_NAME_UNITS] = {};
  HANDLE file = GetEpdFilePath(handle, path, FILE_NAME_UNITS) ? OpenTextFile(path) : nullptr;
  EpdInfo* m = FillEpdInfo(file, flags);
  if (file != nullptr) CloseTextFile(file);
  if (m == nullptr) return nullptr;
  if (m->Fault.Line != 0) {
    DestroyEpdInfo(m);
    return nullptr;
  }
  m->hPrinter = handle;
  if (deviceName != nullptr) {
    size_t i = 0;
    for (; i + 1 < EPD_DEVICE_NAME_UNITS && deviceName[i] != 0; ++i) {
      m->PrinterName[i] = deviceName[i];
    }
    m->PrinterName[i] = 0;
  }
  return m;
}

void DestroyCommonList(ListItem* head) {
  while (head != nullptr) {
    // The link is read before the item that holds it is freed.
    ListItem* next = head->next;
    FreeGlobalMemory(head);
    head = next;
  }
}

void DestroyEpdInfo(EpdInfo* m) {
  if (m == nullptr) return;
  // Going through LogicalList covers each list whose id is in this range; range ids give null and
  // are passed over.
  for (LONG id = 1; id <= 30; ++id) {
    if (ListItem** head = LogicalList(m, id)) DestroyCommonList(*head);
  }
  for (PhysicalPaper* p = m->PaperInfoList; p != nullptr;) {
    PhysicalPaper* next = p->next;
    FreeGlobalMemory(p);
    p = next;
  }
  FreeGlobalMemory(m);
}

// The id is narrowed to 16 bits, so 65535 looks for -1. The first match in file order wins, and
// the result belongs to the model, so it ends with DestroyEpdInfo.
const PhysicalPaper* GetPaperInfo(const EpdInfo* m, LONG paperId) {
  if (m == nullptr) return nullptr;
  auto id = static_cast<SHORT>(paperId);
  for (const PhysicalPaper* p = m->PaperInfoList; p != nullptr; p = p->next) {
    if (p->PaperId == id) return p;
  }
  return nullptr;
}
