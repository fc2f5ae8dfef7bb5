/*
 * Checks the engine's pool memory, module mapping and code page conversion through their public
 * calls. Module tests write a file, load it, map it and only then free the handle, since the view
 * is read while the module is loaded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "files.h"
#include "platform/diagnostics.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "temp_home.h"

namespace {

TEST(EngineMemory, ZeroFilledTaggedBlocks) {
  size_t live = platform::LivePoolBlocks();
  auto* p = static_cast<unsigned char*>(EngAllocMem(FL_ZERO_MEMORY, 100, 0x474D454D));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
  // Counted against the number at the start, so blocks that were live before do not matter.
  EXPECT_EQ(platform::LivePoolBlocks(), live + 1);
  EngFreeMem(p);
  EXPECT_EQ(platform::LivePoolBlocks(), live);
}

TEST(EngineFiles, ReadOnlyViewOfAWholeFile) {
  qdtest::TempDir dir;
  qdtest::WriteFileBytes(dir.File("t.txt"), "view me");
  auto path = platform::ToUtf16(dir.File("t.txt"));
  HANDLE m = EngLoadModule(path.data());
  ASSERT_NE(m, nullptr);
  ULONG size = 0;
  auto* view = static_cast<const char*>(EngMapModule(m, &size));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(std::memcmp(view, "view me", 7), 0);
  EngFreeModule(m);
  auto missing = platform::ToUtf16(dir.File("none"));
  EXPECT_EQ(EngLoadModule(missing.data()), nullptr);
  qdtest::WriteFileBytes(dir.File("empty"), "");
  auto empty = platform::ToUtf16(dir.File("empty"));
  HANDLE e = EngLoadModule(empty.data());
  ASSERT_NE(e, nullptr);
  // An empty file still maps to a non-null view; only the size tells that there is nothing to
  // read.
  EXPECT_NE(EngMapModule(e, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EngFreeModule(e);
}

TEST(EngineCodePage, ConvertsWithTheAnsiCodePage) {
  qdtest::TempHome home;
  USHORT oem = 0;
  USHORT ansi = 0;
  EngGetCurrentCodePage(&oem, &ansi);
  EXPECT_EQ(ansi, 1252);
  WCHAR wide[4] = {};
  char text[] = "\xE9x";
  // The three bytes include the terminator, so three wide characters make 6 bytes. The result and
  // the buffer size count bytes.
  EXPECT_EQ(EngMultiByteToWideChar(ansi, wide, sizeof wide, text, 3), 6);
  EXPECT_EQ(wide[0], u'\u00E9');
  EXPECT_EQ(EngMultiByteToWideChar(ansi, wide, 2, text, 3), -1) << "no room";
}

}  // namespace
