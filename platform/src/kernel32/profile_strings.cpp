// Profile strings in initialisation files ("[section]" lines followed by "key=value" lines).
// Reading takes the first matching section and, in it, the first matching key. Writing
// changes only the lines it must: comments, blank lines and the spelling of existing names
// stay as they are.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "system_directories.h"

namespace {

// Reads and edits initialisation files as lists of lines, with nothing cached between calls.
// ReadProfile splits the file, FindSection picks a range of lines and KeyOf parses the lines
// within it. GetPrivateProfileStringW sends what it finds through CopyText or CopyList.
// WritePrivateProfileStringW checks its arguments, holds a DirectoryLock while it reads the file,
// lets Change edit the lines and writes the whole file back. A file name that does not start with
// a slash is placed in the Windows directory.
std::string ProfilePath(LPCWSTR fileName) {
  std::string name = platform::ToUtf8(fileName);
  if (name[0] == '/') return name;
  return platform::WindowsDirectoryPath() + "/" + name;
}

// Strips only spaces and tabs; a string made of nothing else becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Folds only the letters A to Z, whatever the locale, so the bytes of other UTF-8 characters must
// match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct ProfileFile {
  std::vector<std::string> lines;
  bool exists = false;
  bool crlf = false;  // the file's own line ends, kept when it is rewritten
};

// A file that cannot be opened gives no lines and exists false, so callers can search it like an
// empty one. A line end at the very end of the file does not add an empty line.
ProfileFile ReadProfile(const std::string& path) {
  ProfileFile file;
  std::ifstream in(path, std::ios::binary);
  if (!in) return file;
  file.exists = true;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      // The first line alone decides the line ends for the whole file.
      if (file.lines.empty()) file.crlf = true;
    }
    file.lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return file;
}

// The name of a "[section]" line.
std::optional<std::string> SectionName(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.find(']');
  // For "[ab]" the bracket is at 3, so two characters are taken from position 1. Without a closing
  // bracket the rest of the line is the name, and text after a bracket is ignored.
  return Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine {
  std::string key;
  std::string value;
};

// Blank lines, comments, section headers and lines without an equals sign yield nothing. Only the
// first equals sign splits: "a = b=c" has the key "a" and the value "b=c".
std::optional<KeyLine> KeyOf(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Lines [begin, end) of the first section of that name, begin being its header.
struct SectionRange {
  size_t begin;
  size_t end;
};

std::optional<SectionRange> FindSection(const ProfileFile& file, const std::string& name) {
  for (size_t i = 0; i < file.lines.size(); ++i) {
    auto section = SectionName(file.lines[i]);
    if (!section || !SameName(*section, name)) continue;
    // The section ends at the next header of any name or at the end of the file. A later section
    // with the same name is not reached.
    size_t end = i + 1;
    while (end < file.lines.size() && !SectionName(file.lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

// Removes one matching pair of quotes. As KeyOf has already trimmed the value, quotes are how a
// value keeps blanks at its ends. A lone quote character is too short to be a pair and stays.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The count returned leaves out the terminator. With size 4, "abc" returns 3, and "abcd" also
// returns 3 but sets ERROR_MORE_DATA. The size must be at least 1, which GetPrivateProfileStringW
// ensures.
DWORD CopyText(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (text.size() >= size) {
    platform::CopyWide(buffer, size, text);
    SetLastError(ERROR_MORE_DATA);
    return size - 1;
  }
  platform::CopyWide(buffer, size, text);
  return static_cast<DWORD>(text.size());
}

// Names each followed by a terminator, then one more terminator; a list that does not fit
// keeps the names that do, whole or cut, and still ends in two terminators.
DWORD CopyList(const std::vector<std::string>& names, LPWSTR buffer, DWORD size) {
  std::u16string list;
  for (const std::string& name : names) {
    list += platform::ToUtf16(name);
    list += u'\0';
  }
  // There is no room for two terminators here, so the result is an empty string.
  if (size < 2) {
    buffer[0] = 0;
    SetLastError(ERROR_MORE_DATA);
    return 0;
  }
  // The names "ab" and "c" make 5 units and need 6 with the last terminator. With size 5 the list
  // is cut to 3 units, "ab" and its terminator, two more terminators follow, and 3 is returned.
  if (list.size() + 1 > size) {
    list.resize(size - 2);
    for (size_t i = 0; i < list.size(); ++i) buffer[i] = list[i];
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
  }
  for (size_t i = 0; i < list.size(); ++i) buffer[i] = list[i];
  buffer[list.size()] = 0;
  // An empty list has no name to supply the first of the two terminators, so the second one is
  // written here.
  if (list.empty() && size > 1) buffer[1] = 0;
  return static_cast<DWORD>(list.size());
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Holds the directory of a profile file locked, so that writers do not lose each other's
// changes.
class DirectoryLock {
 public:
  // The lock is taken on the directory because the file itself need not exist yet. For "/x.ini"
  // the slash is at 0 and the directory is the root.
  explicit DirectoryLock(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) {
      // A signal can interrupt the wait for the lock, which then has to start again.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~DirectoryLock() {
    // Closing the descriptor also gives up the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Applies one change; false when the file stays as it is.
bool Change(ProfileFile& file, const std::string& section, const std::optional<std::string>& key,
            const std::optional<std::string>& value) {
  auto range = FindSection(file, section);
  auto& lines = file.lines;
  // Without a key the whole section goes, from its header up to the next one, comments and blank
  // lines included.
  if (!key) {
    if (!range) return false;
    lines.erase(lines.begin() + static_cast<long>(range->begin),
                lines.begin() + static_cast<long>(range->end));
    return true;
  }
  if (!value) {
    if (!range) return false;
    bool removed = false;
    // Goes from the last line back to the one after the header, so an erase does not shift lines
    // still to be visited. Every line with the key is removed; otherwise a later duplicate would
    // come into force.
    for (size_t i = range->end; i-- > range->begin + 1;) {
      auto line = KeyOf(lines[i]);
      if (line && SameName(line->key, *key)) {
        lines.erase(lines.begin() + static_cast<long>(i));
        removed = true;
      }
    }
    return removed;
  }
  if (!range) {
    // Separates the new section from the text before it with a blank line, unless one is there
    // already or the file is empty.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(*key + "=" + *value);
    return true;
  }
  for (size_t i = range->begin + 1; i < range->end; ++i) {
    auto line = KeyOf(lines[i]);
    if (line && SameName(line->key, *key)) {
      // Keeps the key as the file spells it but drops blanks around the equals sign. Only the
      // first match changes, which is the one a reader finds.
      lines[i] = line->key + "=" + *value;
      return true;
    }
  }
  // After the section's last line that is not blank, so that a blank line before the next
  // section stays there.
  size_t at = range->end;
  while (at > range->begin + 1 && Trim(lines[at - 1]).empty()) --at;
  lines.insert(lines.begin() + static_cast<long>(at), *key + "=" + *value);
  return true;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                               DWORD size, LPCWSTR fileName) {
  if (buffer == nullptr || size == 0 || fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  const ProfileFile file = ReadProfile(ProfilePath(fileName));
  // A missing file does not end the call: the lists come out empty and a single key gives its
  // default value.
  if (!file.exists) SetLastError(ERROR_FILE_NOT_FOUND);
  // A null section asks for the names of all sections, repeated ones included; a null key, further
  // down, asks for the keys of one section.
  if (section == nullptr) {
    std::vector<std::string> names;
    for (const std::string& line : file.lines) {
      if (auto name = SectionName(line)) names.push_back(*name);
    }
    return CopyList(names, buffer, size);
  }
  auto range = FindSection(file, platform::ToUtf8(section));
  if (key == nullptr) {
    std::vector<std::string> keys;
    // Testing range in the condition ends the loop at once when the section was not found, before
    // the empty optional is followed.
    for (size_t i = range ? range->begin + 1 : 0; range && i < range->end; ++i) {
      if (auto line = KeyOf(file.lines[i])) keys.push_back(line->key);
    }
    return CopyList(keys, buffer, size);
  }
  const std::string wanted = Trim(platform::ToUtf8(key));
  for (size_t i = range ? range->begin + 1 : 0; range && i < range->end; ++i) {
    auto line = KeyOf(file.lines[i]);
    if (line && SameName(line->key, wanted)) {
      return CopyText(platform::ToUtf16(Unquoted(line->value)), buffer, size);
    }
  }
  // The default is returned as given, without the trimming and unquoting that a value from the
  // file gets.
  return CopyText(defaultValue != nullptr ? std::u16string(defaultValue) : std::u16string(), buffer,
                  size);
}

// A null key removes the section, a null value removes the key, and otherwise the key is set.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (section == nullptr) {
    // With nothing to write there is nothing to flush either: every write goes out at once.
    if (key == nullptr && value == nullptr) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string sectionName = Trim(platform::ToUtf8(section));
  std::optional<std::string> keyName;
  std::optional<std::string> text;
  if (key != nullptr) keyName = Trim(platform::ToUtf8(key));
  // A value that comes with a null key is dropped, so the call still means removing the section.
  if (key != nullptr && value != nullptr) text = Trim(platform::ToUtf8(value));
  // Refuses names that would not read back as written. The section "a]b" would be read as "a", the
  // key "a=b" as the key "a", and a key starting with ';' or '[' would not be taken for a key at
  // all. A line break would split one entry into two lines.
  const bool badSection = sectionName.empty() || HasLineBreak(sectionName) ||
                          sectionName.find(']') != std::string::npos;
  const bool badKey = keyName && (keyName->empty() || HasLineBreak(*keyName) ||
                                  keyName->find('=') != std::string::npos || (*keyName)[0] == '[' ||
                                  (*keyName)[0] == ';');
  const bool badValue = text && HasLineBreak(*text);
  if (badSection || badKey || badValue) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }

  const std::string path = ProfilePath(fileName);
  // Taken before the file is read and held until the function returns, so no other holder of the
  // lock can write between the read and the write.
  DirectoryLock lock(path);
  if (!lock.Held()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  ProfileFile file = ReadProfile(path);
  struct stat st {};
  // These are the same mode bits by which GetFileAttributesW reports a file as read-only.
  if (file.exists && ::stat(path.c_str(), &st) == 0 &&
      (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Removing something that is not there counts as success and neither rewrites nor creates the
  // file.
  if (!Change(file, sectionName, keyName, text)) return TRUE;
  const char* end = file.crlf ? "\r\n" : "\n";
  std::string out;
  // Every line gets a line end, so a last line that had none gains one.
  for (const std::string& line : file.lines) out += line + end;
  if (!platform::WriteFileAtomically(path, out.data(), out.size(), nullptr)) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}
