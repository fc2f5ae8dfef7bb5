// The command module as the spool-side processor uses it: loaded by file name from the
// driver directory, its seven exports bound by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command_module/command_module.h"
#include "shared/devmode.h"
#include "shared/job_settings_values.h"
#include "shared/spool_records.h"

namespace qdtest {

class LoadedCommandModule {
 public:
  LoadedCommandModule();
  ~LoadedCommandModule();
  LoadedCommandModule(const LoadedCommandModule&) = delete;
  LoadedCommandModule& operator=(const LoadedCommandModule&) = delete;

  HMODULE module = nullptr;
  QueryStartDocCommandProc StartDoc = nullptr;
  QueryStartPageCommandProc StartPage = nullptr;
  QueryImageCommandProc Image = nullptr;
  QueryEndPageCommandProc EndPage = nullptr;
  QueryEndDocCommandProc EndDoc = nullptr;
  QueryAbortDocCommandProc AbortDoc = nullptr;
  QuerySpecialCommandProc Special = nullptr;
};

// Text with every '~' turned into the escape byte, so expected commands read like the
// printer manual: Esc("~E001").
std::string Esc(const char* text);

// A plain colour job on A4: one copy, portrait, simplex with a duplex unit, colour mode 1,
// base colour 1, black generation on, smoothing on; print mode 4, image 4961 x 7014 pixels.
DriverDevmode BaseSettings();
PaperInfo BasePaper();

// Calls a command export the way the processor does (into a cleared 66,560-byte buffer) and
// returns the bytes it reports; checks that the result, the out length and a null-buffer
// call agree.
inline constexpr DWORD kCommandBufferSize = 66560;
template <typename Call>
std::string Commands(Call call);

// The commands of a start-of-document or start-of-page answer, each with its type, cut by
// the known template lengths in table order; withDuplex and withColourMode say whether
// types 29 and 17 are present.
std::vector<std::pair<DWORD, std::string>> SplitStartCommands(const std::string& bytes,
                                                              bool withDuplex, bool withColourMode);

template <typename Call>
std::string Commands(Call call) {
  std::vector<BYTE> buffer(kCommandBufferSize, 0);
  DWORD length = 12345;
  DWORD result = call(buffer.data(), &length);
  EXPECT_EQ(result, length);
  DWORD counted = 12345;
  DWORD countOnly = call(nullptr, &counted);
  EXPECT_EQ(countOnly, length) << "a null buffer asks for the same count";
  EXPECT_EQ(counted, length);
  for (DWORD i = length; i < kCommandBufferSize; ++i) {
    if (buffer[i] != 0) {
      ADD_FAILURE() << "byte " << i << " behind the reported commands was written";
      break;
    }
  }
  return std::string(reinterpret_cast<const char*>(buffer.data()), length);
}

}  // namespace qdtest
