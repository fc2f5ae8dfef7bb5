// Record versions, conversions between the 188-, 212- and 220-byte public parts, and the
// conversion entry of the printer interface.
#include "shared/devmode_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel32.h"

namespace {

// A record of the given sizes in a buffer of exactly that size, every byte numbered so that
// copies can be traced; seed tells records apart.
std::vector<BYTE> Record(WORD publicSize, WORD privateSize, BYTE seed,
                         WORD driverVersion = 0x0400) {
  std::vector<BYTE> bytes(publicSize + privateSize);
  // Neighbouring bytes differ by 3 modulo 256 and the pattern repeats only after 256 bytes, so a
  // copy shifted by a few bytes shows up. The header fields must be set after this fill, which
  // would overwrite them.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 3 + seed);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  // This value belongs to none of the known public sizes, so a test can tell a version derived
  // from the size from one that was merely stored.
  dm->dmSpecVersion = 0x0123;
  dm->dmDriverVersion = driverVersion;
  dm->dmSize = publicSize;
  dm->dmDriverExtra = privateSize;
  return bytes;
}

DEVMODEW* Dm(std::vector<BYTE>& b) { return reinterpret_cast<DEVMODEW*>(b.data()); }
DWORD Size(const std::vector<BYTE>& b) { return static_cast<DWORD>(b.size()); }

// Bytes [from, to) of a and b are equal.
bool SameRange(const std::vector<BYTE>& a, size_t aFrom, const std::vector<BYTE>& b, size_t bFrom,
               size_t n) {
  return std::memcmp(a.data() + aFrom, b.data() + bFrom, n) == 0;
}

TEST(DevmodeVersion, FollowsThePublicSize) {
  struct Case {
    WORD size;
    // For 188, 212 and 220 bytes the size alone decides. For other sizes, such as 200, the result
    // is the stored dmSpecVersion, here the 0x0123 that Record writes.
    WORD want;
  } cases[] = {{188, 0x0320}, {212, 0x0400}, {220, 0x0401}, {200, 0x0123}, {156, 0x0123}};
  for (const Case& c : cases) {
    auto r = Record(c.size, 0, 1);
    EXPECT_EQ(CheckDevmodeVersion(Dm(r)), c.want) << c.size;
  }
  EXPECT_EQ(CheckDevmodeVersion(nullptr), 0);
  EXPECT_EQ(psDriverVersions.CurrentVersion, 0x0400);
  EXPECT_EQ(psDriverVersions.CurrentPrivateSize, 1048);
  EXPECT_EQ(psDriverVersions.EarlierVersion, 0x0351);
  // The 4 private bytes added to a public part of 188 make up the 192 bytes that the
  // CDM_CONVERT351 checks expect.
  EXPECT_EQ(psDriverVersions.EarlierPrivateSize, 4);
}

struct ConvertCase {
  WORD fromPublic, fromPrivate, toPublic, toPrivate;
};

TEST(ConvertDevmode, CopiesTheSmallerPartsAndKeepsTheDestinationsFormat) {
  const ConvertCase cases[] = {
      {220, 1048, 188, 4},  {188, 4, 220, 1048},    {212, 0, 220, 1048},
      {220, 1048, 212, 16}, {220, 1048, 220, 1048}, {188, 0, 212, 8},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromPublic << "+" << c.fromPrivate << " -> "
                                      << c.toPublic << "+" << c.toPrivate);
    auto source = Record(c.fromPublic, c.fromPrivate, 1);
    auto destination = Record(c.toPublic, c.toPrivate, 100, 0x0777);
    const auto before = destination;
    const size_t pub = std::min(c.fromPublic, c.toPublic);
    const size_t priv = std::min(c.fromPrivate, c.toPrivate);
    EXPECT_EQ(ConvertDevmode(Dm(source), Size(source), Dm(destination), Size(destination)),
              static_cast<LONG>(pub + priv));
    const DEVMODEW* d = Dm(destination);
    EXPECT_EQ(d->dmSize, c.toPublic);
    EXPECT_EQ(d->dmDriverExtra, c.toPrivate);
    EXPECT_EQ(d->dmDriverVersion, 0x0777);
    EXPECT_EQ(d->dmSpecVersion, CheckDevmodeVersion(Dm(destination)));
    EXPECT_TRUE(SameRange(destination, 0, source, 0, offsetof(DEVMODEW, dmSpecVersion)));
    EXPECT_TRUE(SameRange(destination, DEVMODE_HEADER_SIZE, source, DEVMODE_HEADER_SIZE,
                          pub - DEVMODE_HEADER_SIZE));
    EXPECT_TRUE(SameRange(destination, pub, before, pub, c.toPublic - pub))
        << "the rest of the public part keeps the destination's content";
    EXPECT_TRUE(SameRange(destination, c.toPublic, source, c.fromPublic, priv));
    EXPECT_TRUE(
        SameRange(destination, c.toPublic + priv, before, c.toPublic + priv, c.toPrivate - priv));
  }
}

TEST(ConvertDevmode, RefusesRecordsWithoutVersionOrRoom) {
  auto source = Record(220, 1048, 1);
  auto destination = Record(188, 4, 2);
  EXPECT_EQ(ConvertDevmode(nullptr, 0, Dm(destination), Size(destination)), -1);
  EXPECT_EQ(ConvertDevmode(Dm(source), Size(source), nullptr, 0), -1);
  EXPECT_EQ(ConvertDevmode(Dm(source), Size(source) - 1, Dm(destination), Size(destination)), -1)
      << "a source shorter than it declares";
  EXPECT_EQ(ConvertDevmode(Dm(source), Size(source), Dm(destination), 191), -1)
      << "a destination shorter than it declares";
  auto unversioned = Record(200, 0, 3);
  Dm(unversioned)->dmSpecVersion = 0;
  EXPECT_EQ(ConvertDevmode(Dm(unversioned), Size(unversioned), Dm(destination), Size(destination)),
            -1);
  auto headless = Record(188, 4, 4);
  Dm(headless)->dmSize = 60;
  EXPECT_EQ(ConvertDevmode(Dm(headless), Size(headless), Dm(destination), Size(destination)), -1);
}

TEST(ConvertDevmodeOut, WritesInTheCallersFormat) {
  auto working = Record(220, 1048, 1);
  Dm(working)->dmSpecVersion = 0x0401;
  auto caller = Record(188, 4, 2, 0x0351);
  std::vector<BYTE> out(192, 0xEE);
  ASSERT_TRUE(
      ConvertDevmodeOut(Dm(working), Size(working), Dm(caller), Size(caller), Dm(out), Size(out)));
  EXPECT_EQ(Dm(out)->dmSize, 188);
  EXPECT_EQ(Dm(out)->dmDriverExtra, 4);
  EXPECT_EQ(Dm(out)->dmSpecVersion, 0x0320);
  EXPECT_EQ(Dm(out)->dmDriverVersion, 0x0351);
  EXPECT_TRUE(SameRange(out, 188, working, 220, 4));

  // The caller's record may be the output buffer itself.
  ASSERT_TRUE(ConvertDevmodeOut(Dm(working), Size(working), Dm(caller), Size(caller), Dm(caller),
                                Size(caller)));
  EXPECT_TRUE(SameRange(caller, DEVMODE_HEADER_SIZE, working, DEVMODE_HEADER_SIZE, 188 - 72));

  // Without a caller's record the whole record is copied.
  std::vector<BYTE> whole(1268);
  ASSERT_TRUE(ConvertDevmodeOut(Dm(working), Size(working), nullptr, 0, Dm(whole), Size(whole)));
  EXPECT_EQ(whole, working);

  std::vector<BYTE> small(1000);
  EXPECT_FALSE(ConvertDevmodeOut(Dm(working), Size(working), nullptr, 0, Dm(small), Size(small)));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(ConvertDevmodeOut(Dm(working), Size(working), Dm(caller), Size(caller) - 1, Dm(out),
                                 Size(out)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "a caller's record cut short";
  auto larger = Record(220, 2000, 5);
  EXPECT_FALSE(
      ConvertDevmodeOut(Dm(working), Size(working), Dm(larger), Size(larger), Dm(out), Size(out)));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << "1268 bytes do not fit in 192";
}

TEST(CommonDrvConvertDevmode, ConvertsByMode) {
  auto source = Record(220, 1048, 1);
  // No size argument.
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), nullptr, nullptr, CDM_CONVERT,
                                    &psDriverVersions),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Convert into the format the destination declares.
  auto destination = Record(212, 8, 9);
  DWORD size = Size(destination);
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(destination), &size,
                                    CDM_CONVERT, &psDriverVersions),
            1);
  EXPECT_EQ(size, 220u);
  EXPECT_TRUE(SameRange(destination, 212, source, 220, 8));
  size = 219;
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(destination), &size,
                                    CDM_CONVERT, &psDriverVersions),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  size = 220;
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source) - 1, Dm(destination), &size,
                                    CDM_CONVERT, &psDriverVersions),
            0)
      << "a source shorter than it declares";
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), nullptr, &size, CDM_CONVERT,
                                    &psDriverVersions),
            0);

  // Into the earlier driver's 192 bytes.
  size = 100;
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(destination), &size,
                                    CDM_CONVERT351, &psDriverVersions),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 192u);
  size = 0;
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), nullptr, &size, CDM_CONVERT351,
                                    &psDriverVersions),
            0);
  EXPECT_EQ(size, 192u);
  std::vector<BYTE> earlier(192);
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(earlier), &size,
                                    CDM_CONVERT351, &psDriverVersions),
            1);
  EXPECT_EQ(size, 192u);
  EXPECT_EQ(Dm(earlier)->dmSpecVersion, 0x0320);
  EXPECT_EQ(Dm(earlier)->dmSize, 188);
  EXPECT_EQ(Dm(earlier)->dmDriverVersion, 0x0351);
  EXPECT_EQ(Dm(earlier)->dmDriverExtra, 4);
  EXPECT_TRUE(SameRange(earlier, 188, source, 220, 4));

  // The driver's default: the caller fills it in.
  size = 1000;
  std::vector<BYTE> full(1268, 0x5A);
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(full), &size,
                                    CDM_DRIVER_DEFAULT, &psDriverVersions),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 1268u);
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", nullptr, 0, Dm(full), &size, CDM_DRIVER_DEFAULT,
                                    &psDriverVersions),
            2);
  EXPECT_EQ(size, 1268u);
  EXPECT_EQ(full, std::vector<BYTE>(1268, 0x5A)) << "nothing written";

  // Modes it does not know write nothing.
  size = 1268;
  EXPECT_EQ(CommonDrvConvertDevmode(u"P", Dm(source), Size(source), Dm(full), &size, 8,
                                    &psDriverVersions),
            2);
  EXPECT_EQ(full, std::vector<BYTE>(1268, 0x5A));
  EXPECT_EQ(size, 1268u);
}

}  // namespace
