/*
 * Gives a fuzz process one private directory, whose name sits in a single string that the path
 * helpers read, and adds file, text and buffer helpers. SetUp fills that string, registers the
 * removal at exit and selects code page 1252; before it runs the string is empty, so TempPath("x")
 * would give "/x". File helpers that fail and checks that do not hold end in abort.
 */
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/home.h"
#include "platform/text.h"

namespace qdfuzz {

namespace {

std::string& Area() {
  static std::string area;
  return area;
}

void RemoveArea() {
  std::error_code ignored;
  std::filesystem::remove_all(Area(), ignored);
}

}  // namespace

void SetUp() {
  if (!Area().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "qd5293-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("qd5293 fuzz: cannot make a temporary directory");
    std::abort();
  }
  Area() = pattern;
  // Exit work runs in reverse order of registration. The string in Area() was constructed before
  // this call, so it is still alive when RemoveArea reads it.
  std::atexit(RemoveArea);
  UseCodePage(1252);
}

void UseCodePage(unsigned codePage) {
  static unsigned current = 0;
  // Asking for the current page again touches neither disk nor environment. Each page has its own
  // home, such as home-1252, whose platform.conf is written only when the directory is new.
  if (codePage == current) return;
  const std::string home = Area() + "/home-" + std::to_string(codePage);
  if (!std::filesystem::exists(home)) {
    std::filesystem::create_directory(home);
    const std::string setting = "codepage=" + std::to_string(codePage) + "\n";
    WriteFile(home + "/platform.conf", reinterpret_cast<const uint8_t*>(setting.data()),
              setting.size());
  }
  setenv("QD5293_HOME", home.c_str(), 1);
  platform::ReloadHome();
  current = codePage;
}

const std::string& TempDirectory() { return Area(); }

std::string TempPath(const std::string& name) { return Area() + "/" + name; }

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  // A fresh file each time: the previous one may have been left read-only.
  unlink(path.c_str());
  FILE* file = std::fopen(path.c_str(), "wb");
  // Size 0 skips fwrite, so data may be null and the file is left empty. The result of fclose
  // counts too, because buffered bytes may reach the disk only then.
  bool written = file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size);
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "qd5293 fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string ReadSourceFile(const std::string& relativePath) {
  const std::string path = std::string(QD_SOURCE_DIR) + "/" + relativePath;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qd5293 fuzz: cannot read %s\n", path.c_str());
    std::abort();
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string Utf16(const std::string& text) { return platform::ToUtf16(text); }

bool Terminated(const WCHAR* text, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

Buffer::Buffer(size_t size) : data_(static_cast<BYTE*>(std::malloc(size))), size_(size) {
  // malloc may return null for size 0, so null is a failure only when bytes were asked for.
  if (data_ == nullptr && size > 0) std::abort();
  if (size > 0) std::memset(data_, 0, size);
}

Buffer::Buffer(const uint8_t* data, size_t size) : Buffer(size) {
  if (size > 0) std::memcpy(data_, data, size);
}

Buffer::~Buffer() { std::free(data_); }

void Fail(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, condition);
  std::abort();
}

}  // namespace qdfuzz
