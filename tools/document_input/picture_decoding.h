// Pictures of a page decoded once, before its bands are drawn. MuPDF decodes a picture for
// the part of it that a band's clip shows and keeps that part by its area, so every band
// (and every render thread) that a picture crosses decoded it again from its file: a JPEG
// is decoded from its top down to the band's last row, and a full-page camera photograph
// cost about half a dozen decodes a page. Here each picture is decoded once, at the
// resolution MuPDF would choose for drawing it, and the bands draw a picture made of what
// was decoded (NewPageFilter). A JPEG picture that libjpeg decodes as MuPDF would
// (jpeg_picture.h: 8 bits, grey, RGB or CMYK, reduced by at most 8) is decoded by libjpeg
// straight into its pixmap (MuPDF would decode it into a buffer of the same size first and
// copy it, a transient 54 MB for an 18-megapixel photo), or, when progressive, read into
// its coefficients, from which each band decodes only the part it draws.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace docinput {

// The decoded pictures of one page, held until the page's bands are drawn: each picture of
// the page and the picture made of its decoded pixels, which the bands draw instead.
struct DecodedPictures {
  fz_image** pictures = nullptr;
  fz_image** decoded = nullptr;
  int count = 0;
  int capacity = 0;
};

// Decodes the pictures that `list`, drawn through `ctm` onto a page of `page` pixels, shows
// mostly on the page, each once at the resolution it is drawn at (as MuPDF would choose it
// for a band), unless that would take more than a picture's share of memory: those are left
// to the bands as before. A picture that cannot be decoded here is left to the bands too,
// which report it. Never throws.
void DecodePictures(fz_context* ctx, fz_display_list* list, fz_matrix ctm, fz_irect page,
                    DecodedPictures* pictures);

void DropPictures(fz_context* ctx, DecodedPictures* pictures);

// The decoded picture that stands for `image`, or `image` itself when it was not decoded.
fz_image* DecodedPicture(const DecodedPictures* pictures, fz_image* image);

}  // namespace docinput
