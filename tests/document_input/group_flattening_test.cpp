// Groups left out of the drawing: which ones are, and that pages look as MuPDF draws them with
// every group. Pages from Cairo: translucent shapes in opaque groups, a group painted at half
// opacity, a soft mask over a group, nested groups under a clip, and a page that blends in
// multiply mode.
#include "group_flattening.h"

extern "C" {
#include <mupdf/pdf.h>
}

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sample_pdfs.h"
#include "temp_home.h"

namespace {

using docinput::ListHasBlending;
using docinput::NewGroupFlattener;
using Draw = std::function<void(cairo_t*)>;

void Disc(cairo_t* cr, double x, double y, double r, double red, double green, double blue,
          double alpha) {
  cairo_set_source_rgba(cr, red, green, blue, alpha);
  cairo_arc(cr, x, y, r, 0, 6.2832);
  cairo_fill(cr);
}

// Three overlapping translucent discs.
void Discs(cairo_t* cr) {
  Disc(cr, 70, 70, 45, 0.9, 0.1, 0.1, 0.6);
  Disc(cr, 110, 70, 45, 0.1, 0.7, 0.2, 0.5);
  Disc(cr, 90, 110, 45, 0.1, 0.2, 0.9, 0.7);
}

struct PageCase {
  const char* name;
  Draw draw;
  int groupsKept;  // begin_group calls the flattener passes on
  bool blends;
};

const std::vector<PageCase>& Pages() {
  static const std::vector<PageCase> pages = {
      {"translucent shapes in an opaque group",
       [](cairo_t* cr) {
         cairo_push_group(cr);
         Discs(cr);
         cairo_pop_group_to_source(cr);
         cairo_paint(cr);
       },
       0, false},
      {"a group at half opacity",
       [](cairo_t* cr) {
         Disc(cr, 60, 60, 40, 0.2, 0.2, 0.2, 1);
         cairo_push_group(cr);
         Discs(cr);
         cairo_pop_group_to_source(cr);
         cairo_paint_with_alpha(cr, 0.5);
       },
       1, false},
      {"a soft mask over a group",
       [](cairo_t* cr) {
         cairo_push_group(cr);
         Discs(cr);
         cairo_pop_group_to_source(cr);
         cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 180, 0);
         cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
         cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0.1);
         cairo_mask(cr, fade);
         cairo_pattern_destroy(fade);
       },
       -1, false},
      {"nested groups under a clip",
       [](cairo_t* cr) {
         cairo_arc(cr, 90, 90, 60, 0, 6.2832);
         cairo_clip(cr);
         cairo_push_group(cr);
         Disc(cr, 50, 50, 50, 0.8, 0.8, 0.1, 0.8);
         cairo_push_group(cr);
         Discs(cr);
         cairo_pop_group_to_source(cr);
         cairo_paint(cr);
         cairo_pop_group_to_source(cr);
         cairo_paint(cr);
       },
       0, false},
      {"shapes blended in multiply mode",
       [](cairo_t* cr) {
         Disc(cr, 70, 70, 50, 0.9, 0.6, 0.1, 1);
         cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
         Disc(cr, 110, 100, 50, 0.2, 0.6, 0.9, 0.8);
       },
       -1, true},
  };
  return pages;
}

bool WritePages(const std::string& path) {
  return qdsamples::WritePdf(
      path, 180, 180, static_cast<int>(Pages().size()),
      [](cairo_t* cr, int page) { Pages()[static_cast<size_t>(page)].draw(cr); });
}

// A device that only counts the groups it is given.
struct GroupCounter {
  fz_device base;
  int groups;
};

void CountGroup(fz_context*, fz_device* device, fz_rect, fz_colorspace*, int, int, int, float) {
  ++reinterpret_cast<GroupCounter*>(device)->groups;
}

class GroupFlattening : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_set_aa_level(ctx, 0);  // as the print path draws
    path_ = dir_.File("groups.pdf");
    ASSERT_TRUE(WritePages(path_));
    fz_try(ctx) document_ = &pdf_open_document(ctx, path_.c_str())->super;
    fz_catch(ctx) document_ = nullptr;
    ASSERT_NE(document_, nullptr);
    ASSERT_EQ(fz_count_pages(ctx, document_), static_cast<int>(Pages().size()));
  }

  void TearDown() override {
    for (fz_display_list* list : lists_) fz_drop_display_list(ctx, list);
    fz_drop_document(ctx, document_);
    fz_drop_context(ctx);
  }

  fz_display_list* List(int page) {
    fz_display_list* list = fz_new_display_list_from_page_number(ctx, document_, page);
    lists_.push_back(list);
    return list;
  }

  // The page at 200 dpi in RGB on white, through the flattener or straight.
  std::vector<uint8_t> Render(fz_display_list* list, bool flatten) {
    const fz_matrix ctm = fz_scale(200.0f / 72, 200.0f / 72);
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_display_list(ctx, list), ctm));
    fz_pixmap* pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    fz_device* draw = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_device* device = flatten ? NewGroupFlattener(ctx, draw) : fz_keep_device(ctx, draw);
    fz_run_display_list(ctx, list, device, ctm, fz_infinite_rect, nullptr);
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    fz_drop_device(ctx, draw);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    std::vector<uint8_t> pixels(
        samples, samples + fz_pixmap_stride(ctx, pixmap) * fz_pixmap_height(ctx, pixmap));
    fz_drop_pixmap(ctx, pixmap);
    return pixels;
  }

  int GroupsKept(fz_display_list* list) {
    GroupCounter* counter = fz_new_derived_device(ctx, GroupCounter);
    counter->base.begin_group = CountGroup;
    counter->groups = 0;
    fz_device* device = NewGroupFlattener(ctx, &counter->base);
    fz_run_display_list(ctx, list, device, fz_identity, fz_infinite_rect, nullptr);
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    const int groups = counter->groups;
    fz_drop_device(ctx, &counter->base);
    return groups;
  }

  fz_context* ctx = nullptr;

 private:
  qdtest::TempDir dir_;
  std::string path_;
  fz_document* document_ = nullptr;
  std::vector<fz_display_list*> lists_;
};

TEST_F(GroupFlattening, LeavesOutOnlyTheGroupsThatChangeNothing) {
  for (size_t i = 0; i < Pages().size(); ++i) {
    const PageCase& page = Pages()[i];
    fz_display_list* list = List(static_cast<int>(i));
    EXPECT_EQ(ListHasBlending(ctx, list), page.blends) << page.name;
    if (page.groupsKept >= 0) {
      EXPECT_EQ(GroupsKept(list), page.groupsKept) << page.name;
    } else {
      EXPECT_GE(GroupsKept(list), 1) << page.name;
    }
  }
}

// Compositing in a group rounds premultiplied values once more than drawing straight: a
// level or two where translucent shapes overlap, nothing a printer shows. On the page that
// blends, leaving its page group out would change colours by far more, which is why such
// pages keep their groups.
TEST_F(GroupFlattening, PagesLookAsWithEveryGroup) {
  for (size_t i = 0; i < Pages().size(); ++i) {
    fz_display_list* list = List(static_cast<int>(i));
    const std::vector<uint8_t> straight = Render(list, false);
    const std::vector<uint8_t> flattened = Render(list, true);
    ASSERT_EQ(straight.size(), flattened.size());
    int largest = 0;
    size_t ink = 0;
    for (size_t p = 0; p < straight.size(); ++p) {
      largest = std::max(largest, std::abs(straight[p] - flattened[p]));
      ink += straight[p] != 255;
    }
    if (Pages()[i].blends) {
      EXPECT_GT(largest, 16) << Pages()[i].name;
    } else {
      EXPECT_LE(largest, 2) << Pages()[i].name;
    }
    EXPECT_GT(ink, straight.size() / 10) << Pages()[i].name << ": the page has its shapes";
  }
}

}  // namespace
