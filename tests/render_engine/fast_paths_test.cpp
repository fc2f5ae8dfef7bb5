// The row-wise fast paths against the generic per-pixel routines: the whole-row raster
// operations against the truth table, the choice of fast routine, and whole transfers on
// randomised operands giving the same bytes both ways.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "bitblt_fast_paths.h"
#include "converters.h"
#include "raster_ops.h"
#include "raster_paths.h"
#include "rop_reference.h"

namespace {

using qdtest::Bitmap;

TEST(FastRows, EveryRop3OverWholeRowsMatchesTheTruthTable) {
  std::mt19937 random(5);
  for (size_t count : {size_t{1}, size_t{7}, size_t{8}, size_t{29}, size_t{64}}) {
    std::vector<BYTE> d(count), s(count), p(count), out(count);
    for (unsigned code = 0; code < 256; ++code) {
      for (size_t i = 0; i < count; ++i) {
        d[i] = static_cast<BYTE>(random());
        s[i] = static_cast<BYTE>(random());
        p[i] = static_cast<BYTE>(random());
      }
      Rop3RowTable[code](out.data(), d.data(), s.data(), p.data(), count);
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(out[i], roptest::ReferenceRop3(code, d[i], s[i], p[i])) << code << " byte " << i;
      }
      std::vector<BYTE> inPlace = d;
      Rop3RowTable[code](inPlace.data(), inPlace.data(), s.data(), p.data(), count);
      ASSERT_EQ(inPlace, out) << "in place, code " << code;
    }
  }
  for (unsigned code = 0; code < 256; ++code) {
    bool reads = false;
    for (unsigned i = 0; i < 8; ++i) reads |= ((code >> i) & 1) != ((code >> (i ^ 1)) & 1);
    EXPECT_EQ(Rop3DependsOnDestination(code), reads) << code;
  }
}

// Which fast routine a transfer takes, and which transfers stay generic.
TEST(FastRows, TheChoiceOfFastRoutine) {
  BYTE destinationBits[64 * 8] = {};
  BYTE sourceBits[64 * 8] = {};
  BYTE solid[4] = {1, 2, 3, 0};
  PixelFormat colour{1, 24, 3, 1, kBandCodeColor, nullptr};
  PixelFormat grey{1, 8, 1, 0, kBandCodeGray, nullptr};
  PixelFormat compact{1, 24, 3, 1, kBandCodeColor, nullptr};
  auto surface = [](PixelFormat* f, BYTE* bits, USHORT kind, LONG width) {
    SurfaceStruct s{};
    s.kind = kind;
    s.bitmapFlags = BMF_TOPDOWN;
    s.format = f;
    s.scan0 = bits;
    s.width = width;
    s.height = 8;
    s.stride = 64;
    s.rect = {0, 0, width, 8};
    return s;
  };
  SurfaceStruct band = surface(&colour, destinationBits, kKindDirect, 20);
  SurfaceStruct greyBand = surface(&grey, destinationBits, kKindDirect, 20);
  SurfaceStruct picture = surface(&colour, sourceBits, kKindDirect, 20);
  SurfaceStruct self = surface(&colour, destinationBits + 3, kKindDirect, 20);
  SurfaceStruct one = surface(&compact, solid, kKindCompact, 1);
  one.height = 1;
  struct Case {
    const char* name;
    const SurfaceStruct* destination;
    const SurfaceStruct* source;
    const SurfaceStruct* brush;
    ULONG rop4;
    BitBltRoutine expected;
  };
  const Case cases[] = {
      {"source copy", &band, &picture, nullptr, 0xCCCC, FastSourceCopyBlt},
      {"solid pattern copy", &band, nullptr, &one, 0xF0F0, FastFillRowsBlt},
      {"blackness", &greyBand, nullptr, nullptr, 0x0000, FastFillRowsBlt},
      {"exclusive or with the source", &band, &picture, nullptr, 0x6666, FastRowBlt},
      {"pattern and source", &band, &picture, &one, 0xB8B8, FastRowBlt},
      {"a source that shares the destination's bits", &band, &self, nullptr, 0xCCCC, nullptr},
  };
  for (const Case& c : cases) {
    DibInfo d, s, p, m;
    InitDibInfo(c.destination, 0, &d);
    InitDibInfo(c.source, 0, &s);
    InitDibInfo(c.brush, 0, &p);
    InitDibInfo(nullptr, 0, &m);
    BltInfo info{};
    if (c.source != nullptr) info.Converter = QueryConvertFunction(c.destination, c.source, 1);
    QueryRop3Function(c.rop4, d.Color, &info);
    auto plan = std::make_unique<RowPlan>();
    EXPECT_EQ(QueryFastBitBltFunction(&info, &d, &s, &p, &m, c.rop4, plan.get()), c.expected)
        << c.name;
  }
}

// A random transfer: target rectangle, source of a random depth and translation, brush,
// mask, clip, origins and band offset, all drawn from one seed.
class RandomTransfer {
 public:
  explicit RandomTransfer(unsigned seed) : random_(seed) {}

  LONG Between(LONG low, LONG high) {
    return std::uniform_int_distribution<LONG>(low, high)(random_);
  }
  bool Chance() { return Between(0, 1) == 1; }
  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
};

class FastPathsAgainstGeneric : public qdtest::BandFixture {};

TEST_F(FastPathsAgainstGeneric, RandomTransfersGiveTheSameBytesBothWays) {
  const ULONG formats[] = {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP};
  std::vector<ULONG> vector(65536);
  for (ULONG i = 0; i < vector.size(); ++i) vector[i] = (i * 2654435761u) >> 8;
  const ROP4 common[] = {0xCCCC, 0xF0F0, 0xAACC, 0xB8B8, 0x6666, 0x8888, 0xEEEE, 0x5A5A,
                         0xAAF0, 0xE2E2, 0x0F0F, 0x5555, 0xCCAA, 0xC0C0, 0xFBFB};
  int drawn = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomTransfer r(seed);
    bool grey = r.Chance();
    ULONG flags = grey ? (r.Chance() ? VX_FLAG_RED_LOW : VX_FLAG_GRAY_INDICES)
                       : (r.Chance() ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW);
    if (seed == 1 || r.Between(0, 9) == 0)
      StartPage(grey ? VX_BAND_GRAY8 : VX_BAND_COLOR24, flags, 600, 20);
    if (HasFatalFailure()) return;
    grey = band->iBitmapFormat == BMF_8BPP;
    ASSERT_TRUE(VXSetBandOffset(context, r.Between(0, 5) * 20));

    ULONG format = formats[r.Between(0, 5)];
    Bitmap source(r.Between(1, 700), r.Between(1, 30), format, r.Chance());
    source.Randomize(seed);
    XLATEOBJ table{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 65536, vector.data()};
    XLATEOBJ swapping{0, 0, PAL_RGB, PAL_BGR, 0, nullptr};
    XLATEOBJ* xlate = format <= BMF_16BPP ? &table : r.Chance() ? &swapping : nullptr;

    Bitmap patternBits(r.Between(1, 9), r.Between(1, 9), r.Chance() ? BMF_24BPP : BMF_1BPP);
    patternBits.Randomize(seed + 1);
    XLATEOBJ patternXlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector.data()};
    BRUSHOBJ solid{static_cast<ULONG>(r.random()()) & 0xFFFFFF, nullptr, 0};
    BRUSHOBJ* brush = r.Chance() ? &solid
                                 : PatternBrush(patternBits, nullptr,
                                                patternBits.bpp() == 1 ? &patternXlate : nullptr);
    Bitmap maskBits(r.Between(1, 700), r.Between(1, 30), BMF_1BPP);
    maskBits.Randomize(seed + 2);
    SURFOBJ* mask = r.Chance() ? maskBits.so() : nullptr;

    ROP4 rop4 = r.Chance() ? common[r.Between(0, 14)] : static_cast<ROP4>(r.Between(0, 0xFFFF));
    RECTL to{r.Between(-20, 500), r.Between(-5, 18), 0, 0};
    to.right = to.left + r.Between(0, 650);
    to.bottom = to.top + r.Between(0, 25);
    POINTL from{r.Between(-10, 40), r.Between(-3, 6)};
    POINTL maskAt{r.Between(-5, 30), r.Between(0, 6)};
    POINTL origin{r.Between(-9, 9), r.Between(-9, 9)};
    std::vector<RECTL> rects;
    for (LONG i = r.Between(0, 6); i > 0; --i) {
      LONG x = r.Between(-10, 590), y = r.Between(-2, 18);
      rects.push_back({x, y, x + r.Between(1, 200), y + r.Between(1, 10)});
    }
    std::unique_ptr<qdtest::Clip> clip;
    if (!rects.empty()) clip = std::make_unique<qdtest::Clip>(rects);

    Randomize(seed * 3);
    std::vector<BYTE> before = Bytes();
    SetFastRasterPaths(true);
    BOOL fast = BitBlt(source.so(), mask, clip ? clip->get() : nullptr, xlate, to, from, maskAt,
                       brush, origin, rop4);
    std::vector<BYTE> fastBytes = Bytes();
    SetBytes(before);
    SetFastRasterPaths(false);
    BOOL generic = BitBlt(source.so(), mask, clip ? clip->get() : nullptr, xlate, to, from, maskAt,
                          brush, origin, rop4);
    ASSERT_EQ(fast, generic) << "seed " << seed;
    ASSERT_TRUE(fastBytes == Bytes())
        << "seed " << seed << ", rop4 " << std::hex << rop4 << ", source format " << format
        << (grey ? ", grey" : ", colour");
    if (fastBytes != before) ++drawn;
  }
  EXPECT_GT(drawn, 100) << "the random transfers draw";
}

}  // namespace
