// JPEG pictures of PDF pages decoded by libjpeg as MuPDF's DCT filter decodes them: the
// colour transform it chooses (YCbCr for three components and plain CMYK for four, unless
// the picture's parameters or an Adobe marker say otherwise), CMYK samples as stored,
// libjpeg's own reduction by 2, 4 or 8, and the picture's decode array applied after.
//
// A sequential file, or one reduced while it is decoded, is decoded whole into a pixmap,
// straight from its stream. A progressive file drawn at full size is read once into the
// coefficients of the whole picture, which libjpeg keeps for any progressive decoding (2
// bytes a sample: 72 MB for an 18-megapixel 4:2:2 photograph), and its pixels are never
// held whole: each band or strip that draws the picture asks for the
// part it shows (MuPDF hands a picture's get_pixmap the sub-area a draw call needs), and
// that part is decoded from the coefficients by an output pass cropped to its columns and
// started at its first row. Those passes are cheap (an 18-megapixel picture's every pixel
// in 25 ms; its entropy decoding takes 450 ms), so the picture's lock costs the other
// threads little.
#pragma once

#include <cstdint>

extern "C" {
#include <mupdf/fitz.h>
}

namespace docinput {

// The most libjpeg reduces a picture by while decoding it: 2^3.
constexpr int kMostJpegFactor = 3;

// `image` decoded by libjpeg at 1/2^factor of its size: for a progressive file at full size
// a picture whose parts are decoded as they are drawn, else a picture of its decoded pixels
// (a reduced picture's pixels take a quarter of its coefficients or less, and a page of
// many reduced pictures holds only their pixels).
// Null when `image` is not a JPEG picture that libjpeg decodes here as MuPDF would (8 bits,
// grey, RGB or CMYK, no colour key, mask or palette, factor at most kMostJpegFactor), or
// when libjpeg finds it damaged or truncated: MuPDF then decodes it and reports what it
// worked around; and when what it would hold for the page (the pixels, or a progressive
// picture's coefficients) passes `mostBytes`. Never throws.
fz_image* DecodeJpegPicture(fz_context* ctx, fz_image* image, int factor, int64_t mostBytes);

// The picture to draw `decoded` by in one draw call (a new reference). For a progressive
// picture held as its coefficients it is a picture of its own sharing them: MuPDF keeps the
// parts it decodes for a draw call in its store under the picture drawn, and each part is
// asked for once, so they go with this picture when the call is done instead of filling the
// store. Any other picture is itself. Throws as MuPDF does when out of memory.
fz_image* PictureForOneDraw(fz_context* ctx, fz_image* decoded);

}  // namespace docinput
