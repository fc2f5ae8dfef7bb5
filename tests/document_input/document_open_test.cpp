/*
 * Builds PDF, PNG and JPEG bytes in memory, spoils some of them at known offsets, writes them to a
 * temporary directory and opens them by path with OpenDocument. A refusal has to give null and a
 * message that starts with the path; a repaired PDF has to open, render and pass its warnings to a
 * callback. Each test has its own directory, but the cases within a test may reuse one path, so
 * the file is written anew before each open.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "document_test_support.h"
#include "files.h"
#include "pdf_objects.h"
#include "sample_images.h"
#include "sample_pdfs.h"
#include "temp_home.h"

namespace {

using namespace docinput;

std::string SmallPng() {
  return qdsamples::EncodePng(64, 64, qdsamples::MakePhotoPixels(64, 64), qdsamples::PngOptions{});
}

// WithPrecision and the case with the short frame header search for the baseline marker FF C0, so
// they need the default; a progressive file marks its frame with FF C2.
std::string SmallJpeg(bool progressive = false) {
  qdsamples::JpegOptions options;
  options.progressive = progressive;
  return qdsamples::EncodeJpeg(64, 64, qdsamples::MakePhotoPixels(64, 64), options);
}

// A PNG whose header claims width × height, with a correct checksum.
std::string PngClaiming(uint32_t width, uint32_t height) {
  // Starts from a real 1 x 1 PNG and rewrites only the header, so the pixel data never match the
  // claimed size. PNG stores integers with the high byte first: 60000 is 0xEA60 and becomes 00 00
  // EA 60.
  std::string png = qdsamples::EncodePng(1, 1, {0}, qdsamples::PngOfType(0));
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, width);  // after the signature, length and "IHDR"
  put32(20, height);
  // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12, and so is
  // stored at 12 + 17 = 29. With the old value left in place, the reader would report a CRC error
  // instead of the bad size.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  put32(29, static_cast<uint32_t>(crc));
  return png;
}

// The frame header's sample precision changed.
std::string WithPrecision(std::string jpeg, int bits) {
  // The marker takes two bytes and the segment length two more, which puts the precision at offset
  // 4. The marker has to be present, as the search result is used unchecked.
  jpeg[jpeg.find("\xff\xc0") + 4] = static_cast<char>(bits);
  return jpeg;
}

std::string Truncated(const std::string& bytes, double fraction) {
  return bytes.substr(0, static_cast<size_t>(bytes.size() * fraction));
}

std::string WithByteChanged(std::string bytes, size_t at) {
  // XOR with a value that is not zero changes the byte whatever it held. The offset must lie
  // inside the string.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

std::string ColourBlockPdf(const qdtest::TempDir& dir) {
  const std::string path = dir.File("blocks.pdf");
  EXPECT_TRUE(qdsamples::WriteColourBlockPdf(
      path, {{216, 144, 72, 36, 72, 36, 200, 20, 20}, {216, 144, 72, 36, 72, 36, 20, 200, 20}}));
  return qdtest::ReadFileBytes(path);
}

struct RefusedCase {
  const char* what;
  std::string bytes;
  const char* message;  // after "<path>: "
};

TEST(DocumentOpen, RefusesUnusableFilesNamingTheFileAndTheFault) {
  qdtest::TempDir dir;
  const std::string pdf = ColourBlockPdf(dir);
  const std::string png = SmallPng();
  const std::string jpeg = SmallJpeg();
  // Several cases rest on PNG's layout. Byte 30 lies in the header checksum, which fills bytes 29
  // to 32, and the end chunk is 12 bytes: length, type and checksum without data. A claim of 60000
  // x 60000 is within 65000 a side, but its 3600000000 pixels exceed the limit on the total. The
  // TIFF bytes need an explicit length because they contain NULs.
  const RefusedCase cases[] = {
      {"empty", "", "the file is empty"},
      {"text", "hello, printer\n", "not a PDF, PNG or JPEG file"},
      {"GIF", "GIF89a\x01\x00\x01\x00", "not a PDF, PNG or JPEG file (it looks like a GIF image)"},
      {"PostScript", "%!PS-Adobe-3.0\n",
       "not a PDF, PNG or JPEG file (it looks like a PostScript file)"},
      {"TIFF", std::string("II*\0\x08\0\0\0", 8),
       "not a PDF, PNG or JPEG file (it looks like a TIFF image)"},
      {"PNG cut in half", Truncated(png, 0.5), "the PNG file is truncated"},
      {"PNG cut after its signature", png.substr(0, 8), "the PNG file is truncated"},
      {"PNG without its end chunk", png.substr(0, png.size() - 12), "the PNG file is truncated"},
      {"PNG with a damaged header checksum", WithByteChanged(png, 30),
       "damaged PNG file (IHDR: CRC error)"},
      {"PNG claiming 60000 x 60000 pixels", PngClaiming(60000, 60000),
       "the image is too large (60000 x 60000 pixels; at most 65000 a side and 268435456 in all)"},
      {"PNG claiming 0 pixels wide", PngClaiming(0, 10), "damaged PNG file (Invalid IHDR data)"},
      {"PNG claiming 2^31 pixels wide", PngClaiming(0x80000000u, 10),
       "damaged PNG file (PNG unsigned integer out of range)"},
      {"JPEG cut in half", Truncated(jpeg, 0.5), "the JPEG file is truncated"},
      {"progressive JPEG cut in half", Truncated(SmallJpeg(true), 0.5),
       "the JPEG file is truncated"},
      {"JPEG of its signature only", jpeg.substr(0, 3), "the JPEG file is truncated"},
      {"JPEG of 12-bit precision", WithPrecision(jpeg, 12),
       "damaged JPEG file (Unsupported JPEG data precision 12)"},
      {"JPEG with a frame header cut short", jpeg.substr(0, jpeg.find("\xff\xc0") + 6),
       "the JPEG file is truncated"},
      {"PDF header and junk", "%PDF-1.7\nthis is not a PDF at all\n",
       "damaged PDF file (no objects found)"},
      {"PDF without pages",
       "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
       "2 0 obj <</Type/Pages/Kids[]/Count 0>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n",
       "the PDF file has no pages"},
  };
  for (const RefusedCase& c : cases) {
    // The name has no extension, so the bytes alone can tell the format.
    const std::string path = dir.File("input");
    qdtest::WriteFileBytes(path, c.bytes);
    InputError error;
    EXPECT_FALSE(OpenDocument(path, &error)) << c.what;
    EXPECT_EQ(error.message, path + ": " + c.message) << c.what;
  }
}

TEST(DocumentOpen, RefusesTruncatedAndDamagedPdfFiles) {
  qdtest::TempDir dir;
  const std::string pdf = ColourBlockPdf(dir);
  const std::string inputs[] = {Truncated(pdf, 0.6), Truncated(pdf, 0.3), pdf.substr(0, 20)};
  for (const std::string& bytes : inputs) {
    const std::string path = dir.File("broken.pdf");
    qdtest::WriteFileBytes(path, bytes);
    InputError error;
    EXPECT_FALSE(OpenDocument(path, &error)) << bytes.size() << " bytes";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The next check then asks for at least 9 characters of explanation after the colon and space.
    EXPECT_EQ(error.message.rfind(path + ": ", 0), 0u) << error.message;
    EXPECT_GT(error.message.size(), path.size() + 10) << error.message;
  }
}

// A one-page PDF of a line of text in an embedded TrueType font (DejaVu Sans, whole), its
// objects in file order: catalog, pages, page, contents, font, descriptor, font program,
// then the cross-reference table and the trailer.
std::string EmbeddedFontPdf() {
  const std::string font = qdtest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_GT(font.size(), 100000u) << "fonts-dejavu-core";
  const std::string content = "BT /F1 36 Tf 20 40 Td (Printer) Tj ET";
  std::string widths;
  // One width for each code from FirstChar 32 to LastChar 126, 95 in all; the array has to agree
  // with that range.
  for (int c = 32; c <= 126; ++c) widths += "600 ";
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F1 5 0 R >> >>"
      " /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126"
      " /Widths [" +
          widths + "] /FontDescriptor 6 0 R >>",
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232]"
      " /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 7 0 R >>",
      "<< /Length " + std::to_string(font.size()) + " /Length1 " + std::to_string(font.size()) +
          " >>\nstream\n" + font + "\nendstream",
  };
  return qdtest::PdfOfObjects(std::vector<std::string>(std::begin(objects), std::end(objects)));
}

// Damaged PDF files that MuPDF repairs open and print, but never silently: the repair, and
// what MuPDF had to replace, are told as warnings naming the file.
TEST(DocumentOpen, RepairedPdfFilesPrintWithWarningsNamingTheFileAndTheRepair) {
  qdtest::TempDir dir;
  const std::string pdf = EmbeddedFontPdf();
  // The key occurs first in the font program's dictionary, after the page and its contents. A cut
  // 5000 bytes further on therefore leaves those objects whole and the font, over 100000 bytes
  // long, incomplete.
  const size_t fontStart = pdf.find("/Length1");
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> warnings;  // what each warning, after "<path>: ", begins with
  } cases[] = {
      {"whole", pdf, {}},
      {"without its cross-reference table and trailer",
       pdf.substr(0, pdf.rfind("xref")),
       {"the PDF file is damaged ("}},
      {"cut off inside its font program",
       pdf.substr(0, fontStart + 5000),
       {"the PDF file is damaged (", "page 1: PDF stream Length incorrect",
        "page 1: ignored error when loading embedded font; attempting to load system font"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("input.pdf");
    qdtest::WriteFileBytes(path, c.bytes);
    // The callback keeps a reference to this list, which is declared before the document and so
    // outlives it.
    std::vector<std::string> warnings;
    OpenOptions options;
    options.warning = [&warnings](const std::string& m) { warnings.push_back(m); };
    InputError error;
    std::unique_ptr<Document> document = OpenDocument(path, options, &error);
    ASSERT_NE(document, nullptr) << error.message;
    Bitmap bitmap;
    // The page of 300 x 100 points at 300 dpi is 1250 x 416.7 pixels, rounded to 417. Rendering
    // comes before the count because warnings about the page's content are expected too.
    ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 1250, 417, 300, PlacementMode::kFit,
                                     OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap));
    // Stops the test on a mismatch, since the loop below indexes both lists with the same number.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings.back());
    for (size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i].rfind(path + ": " + c.warnings[i], 0), 0u) << warnings[i];
    }
  }
}

TEST(DocumentOpen, RefusesMissingFilesAndDirectories) {
  qdtest::TempDir dir;
  InputError error;
  EXPECT_FALSE(OpenDocument(dir.File("absent.pdf"), &error));
  EXPECT_EQ(error.message, dir.File("absent.pdf") + ": cannot open: No such file or directory");
  EXPECT_FALSE(OpenDocument(dir.path(), &error));
  EXPECT_EQ(error.message, dir.path() + ": is a directory");
}

TEST(DocumentOpen, KnowsFilesByContentNotByName) {
  qdtest::TempDir dir;
  // The names contradict the contents on purpose. In the last case 300 spaces precede the PDF, so
  // its header need not be at the first byte.
  const struct {
    const char* name;
    std::string bytes;
    DocumentFormat format;
  } cases[] = {
      {"photo.pdf", SmallPng(), DocumentFormat::kPng},
      {"scan.png", SmallJpeg(), DocumentFormat::kJpeg},
      {"letter.jpg", ColourBlockPdf(dir), DocumentFormat::kPdf},
      {"no-extension", std::string(300, ' ') + ColourBlockPdf(dir), DocumentFormat::kPdf},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    qdtest::WriteFileBytes(path, c.bytes);
    auto document = qdtest::OpenOrFail(path);
    ASSERT_TRUE(document) << c.name;
    EXPECT_EQ(document->format(), c.format) << c.name;
    EXPECT_EQ(document->name(), path);
  }
}

}  // namespace
