// Writes the sample pictures of the colour preview into a directory under the names the EPD
// file gives them: the four samples as 24-bit bitmaps (16MPreviewBitmap01..04) and as
// 256-colour bitmaps (256PreviewBitmap01..04, quantized from the 24-bit pictures), and the
// colour-balance chart (ColorBalance), which only the 24-bit preview shows.
//   sample_bitmap_generator DIRECTORY
#include <string>

#include "bmp_file.h"
#include "colour_quantizer.h"
#include "generator_output.h"
#include "sample_pictures.h"

namespace {

struct Sample {
  const char* stem;  // QD5293<stem>24.bmp and QD5293<stem>8.bmp
  Canvas (*draw)();
};

constexpr Sample kSamples[] = {
    {"photo", PhotographSample},
    {"graph", BusinessGraphSample},
    {"text", TextAndLinesSample},
    {"chart", ColourChartSample},
};

void Generate(const std::string& directory) {
  for (const Sample& s : kSamples) {
    const Canvas picture = s.draw();
    const std::string base = directory + "/QD5293" + s.stem;
    WriteGeneratedFile(base + "24.bmp", EncodeBmp24(picture));
    WriteGeneratedFile(base + "8.bmp", EncodeBmp8(QuantizeTo256(picture)));
  }
  WriteGeneratedFile(directory + "/QD5293balance.bmp", EncodeBmp24(ColourBalanceChart()));
}

}  // namespace

int main(int argc, char** argv) { return RunGenerator(argc, argv, Generate); }
