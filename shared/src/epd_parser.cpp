// Reading an EPD file: the parser state, the top-level reader and the token primitives.
// Lines end with CR LF only; a lone CR or LF is an ordinary character.
#include "shared/epd_parser.h"

#include <cstring>

#include "shared/driver_services.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

bool AtEnd(const EpdFileInfo* s) { return s->position >= s->size; }
char Current(const EpdFileInfo* s) { return s->data[s->position]; }

EpdKeyword* BuildTable(DWORD (*builder)(EpdKeyword*)) {
  DWORD bytes = builder(nullptr);
  auto* table = static_cast<EpdKeyword*>(AllocateGlobalMemory(bytes));
  if (table != nullptr) builder(table);
  return table;
}

}  // namespace

bool AtLineEnd(const EpdFileInfo* s) {
  return s->position + 1 < s->size && s->data[s->position] == CR && s->data[s->position + 1] == LF;
}

EpdFileInfo* CreateEpdFileInfo(HANDLE textFile) {
  auto* s = static_cast<EpdFileInfo*>(AllocateGlobalMemory(sizeof(EpdFileInfo)));
  if (s == nullptr) return nullptr;
  DWORD size = textFile != nullptr ? GetTextFileSize(textFile) : 0;
  s->data = static_cast<char*>(AllocateGlobalMemory(static_cast<size_t>(size) + 1));
  if (s->data != nullptr && size > 0 && ReadTextFile(textFile, s->data, size)) {
    s->size = size;
  }
  s->position = 0;
  s->defines = nullptr;
  std::strcpy(s->endMarker.name, "End:");
  s->endMarker.id = 0;
  s->sectionTable = BuildTable(CreateSectionTable);
  s->moduleTable = BuildTable(CreateModuleTable);
  s->subBlockTable = BuildTable(CreateSubBlockTable);
  s->logicalTable = BuildTable(CreateLogicalTable);
  s->defaultTable = BuildTable(CreateDefaultTable);
  s->physicalTable = BuildTable(CreatePhysicalTable);
  if (s->data == nullptr || s->sectionTable == nullptr || s->moduleTable == nullptr ||
      s->subBlockTable == nullptr || s->logicalTable == nullptr || s->defaultTable == nullptr ||
      s->physicalTable == nullptr) {
    DestoryEpdFileInfo(s);
    return nullptr;
  }
  return s;
}

void DestoryEpdFileInfo(EpdFileInfo* s) {
  if (s == nullptr) return;
  FreeGlobalMemory(s->data);
  FreeGlobalMemory(s->sectionTable);
  FreeGlobalMemory(s->moduleTable);
  FreeGlobalMemory(s->subBlockTable);
  FreeGlobalMemory(s->logicalTable);
  FreeGlobalMemory(s->defaultTable);
  FreeGlobalMemory(s->physicalTable);
  for (EpdDefine* d = s->defines; d != nullptr;) {
    EpdDefine* next = d->next;
    FreeGlobalMemory(d);
    d = next;
  }
  FreeGlobalMemory(s);
}

void SkipLine(EpdFileInfo* s) {
  while (!AtEnd(s)) {
    if (AtLineEnd(s)) {
      s->position += 2;
      return;
    }
    ++s->position;
  }
}

void SkipSpace(EpdFileInfo* s) {
  while (!AtEnd(s) && (Current(s) == ' ' || Current(s) == '\t')) ++s->position;
}

void SkipComment(EpdFileInfo* s) {
  if (AtEnd(s) || Current(s) != '/') return;
  if (s->position + 1 < s->size && s->data[s->position + 1] == '/') {
    SkipLine(s);
    return;
  }
  // A block comment runs from here to the next "*/", or to the end of the text.
  s->position += 1;
  while (!AtEnd(s)) {
    if (Current(s) == '*' && s->position + 1 < s->size && s->data[s->position + 1] == '/') {
      s->position += 2;
      return;
    }
    ++s->position;
  }
}

LONG SkipInvalidString(EpdFileInfo* s) {
  if (AtEnd(s)) return 0;
  switch (Current(s)) {
    case '/': SkipComment(s); return 1;
    case ' ': SkipSpace(s); return 1;
    case CR: SkipLine(s); return 1;
    default: return 0;
  }
}

LONG GetParameter(EpdFileInfo* s, char* buffer, size_t bufferSize) {
  if (AtEnd(s)) return 1;
  bool quoted = Current(s) == '"';
  if (quoted) ++s->position;
  size_t length = 0;
  while (!AtEnd(s)) {
    if (AtLineEnd(s)) {
      s->position += 2;
      return 0;
    }
    char c = Current(s);
    if (quoted && c == '"') {
      ++s->position;
      return 1;
    }
    if (!quoted && (c == ' ' || c == '\t')) return 1;
    if (length + 1 < bufferSize) buffer[length++] = c;
    ++s->position;
  }
  return 1;
}

LONG GetSection(EpdFileInfo* s, char* buffer, size_t bufferSize) {
  size_t length = 0;
  // A prefix never runs past its line: a line without "::" gives its text (which names no
  // sub-block) and leaves the CR LF for the caller to skip, so it cannot swallow the next line
  // or the section's "End:".
  while (!AtEnd(s) && !AtLineEnd(s)) {
    if (Current(s) == ':' && s->position + 1 < s->size && s->data[s->position + 1] == ':') {
      if (length + 1 < bufferSize) buffer[length++] = ':';
      if (length + 1 < bufferSize) buffer[length++] = ':';
      s->position += 2;
      return 1;
    }
    if (length + 1 < bufferSize) buffer[length++] = Current(s);
    ++s->position;
    if (length == 4 && std::memcmp(buffer, "End:", 4) == 0) {
      SkipLine(s);
      return 0;
    }
  }
  return AtEnd(s) ? 0 : 1;
}

LONG ConvertValue(const char* token) {
  // Digits accumulate in decimal, a sign anywhere sets the sign (the last one wins), every
  // other character is ignored. The arithmetic wraps at 32 bits.
  uint32_t value = 0;
  bool negative = false;
  for (const char* p = token; *p != 0; ++p) {
    if (*p >= '0' && *p <= '9') {
      value = value * 10u + static_cast<uint32_t>(*p - '0');
    } else if (*p == '-') {
      negative = true;
    } else if (*p == '+') {
      negative = false;
    }
  }
  return static_cast<LONG>(negative ? 0u - value : value);
}

LONG GetValue(const EpdFileInfo* s, const char* token) {
  char first = token[0];
  if (first == '+' || first == '-' || (first >= '0' && first <= '9')) return ConvertValue(token);
  for (const EpdDefine* d = s->defines; d != nullptr; d = d->next) {
    if (std::strcmp(d->name, token) == 0) return d->value;
  }
  return -1;
}

void CreateDefine(EpdFileInfo* s) {
  char directive[EPD_TOKEN_SIZE] = {};
  LONG more = GetParameter(s, directive, sizeof directive);
  if (std::strcmp(directive, "#define") != 0) {
    if (more) SkipLine(s);
    return;
  }
  if (!more) return;  // "#define" alone on its line defines nothing
  SkipSpace(s);
  auto* record = static_cast<EpdDefine*>(AllocateGlobalMemory(sizeof(EpdDefine)));
  if (record == nullptr) {
    SkipLine(s);
    return;
  }
  EpdDefine** tail = &s->defines;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = record;
  more = GetParameter(s, record->name, sizeof record->name);
  char value[EPD_TOKEN_SIZE] = {};
  if (more) {
    SkipSpace(s);
    if (GetParameter(s, value, sizeof value)) SkipLine(s);
  }
  // A definition without a value on its line reads the empty token: 0.
  record->value = ConvertValue(value);
}

LONG AnalyzeFile(EpdFileInfo* s) {
  while (!AtEnd(s)) {
    if (SkipInvalidString(s)) continue;
    if (Current(s) == '#') {
      CreateDefine(s);
      continue;
    }
    char token[EPD_TOKEN_SIZE] = {};
    if (GetParameter(s, token, sizeof token)) SkipLine(s);
    LONG id = LookupKeyword(s->sectionTable, token);
    if (id != 0) return id;
  }
  return 0;
}
