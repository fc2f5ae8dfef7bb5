// What every harness shares: a temporary area of its own process (a platform home and a
// directory for input files, removed when the process ends), writing an input to a file,
// the project's source files, and a check that stops the run on a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace qdfuzz {

// Makes the process's temporary area and points $QD5293_HOME into it. Called once, from
// LLVMFuzzerInitialize; later calls change nothing.
void SetUp();

// Points $QD5293_HOME at a home of the temporary area whose ANSI code page is codePage (made
// on first use); the default home of SetUp has code page 1252.
void UseCodePage(unsigned codePage);

// The process's temporary directory (SetUp first).
const std::string& TempDirectory();
// A path in the temporary directory.
std::string TempPath(const std::string& name);

// Replaces the file at path with exactly these bytes; stops the run when it cannot.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
// The whole file of the project's source tree at relativePath; stops the run when missing.
std::string ReadSourceFile(const std::string& relativePath);

std::u16string Utf16(const std::string& text);

// True when one of the first `units` units is the terminator.
bool Terminated(const WCHAR* text, size_t units);

// A buffer of exactly `size` bytes on the heap, so that the address sanitizer reports any
// access outside it (also for size 0).
class Buffer {
 public:
  explicit Buffer(size_t size);
  Buffer(const uint8_t* data, size_t size);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  BYTE* data() { return data_; }
  DWORD size() const { return static_cast<DWORD>(size_); }
  template <typename T>
  T* as() {
    return reinterpret_cast<T*>(data_);
  }

 private:
  BYTE* data_;
  size_t size_;
};

[[noreturn]] void Fail(const char* file, int line, const char* condition);

}  // namespace qdfuzz

// A promise of the code under test: when it does not hold, the run stops with a crash report
// and the input is saved.
#define QD_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::qdfuzz::Fail(__FILE__, __LINE__, #condition))
