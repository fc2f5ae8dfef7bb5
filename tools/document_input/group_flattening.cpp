/*
 * Implements a MuPDF device that stands in front of another and hands drawing on to it, leaving
 * out groups that make no difference and optionally substituting decoded pictures. Clips, masks,
 * tiles and groups are recorded on a stack as they open, so that each end call can be matched to
 * how its begin was treated. ListHasBlending runs a display list through a small scanning device
 * first, to tell whether its groups may be left out at all.
 */
#include "group_flattening.h"

#include <cmath>

#include "jpeg_picture.h"

namespace docinput {

namespace {

// MuPDF calls these from C and unwinds by longjmp: they hold nothing that needs destroying.

struct BlendScan {
  // Must stay the first member: the callbacks receive a fz_device pointer and cast it back to the
  // whole struct.
  fz_device base;
  bool blends;
};

void ScanGroup(fz_context*, fz_device* device, fz_rect, fz_colorspace*, int, int, int blendmode,
               float) {
  // The flag is only ever set here, so one blending group anywhere in the list, nested or not,
  // decides the answer.
  if (blendmode != FZ_BLEND_NORMAL) reinterpret_cast<BlendScan*>(device)->blends = true;
}

// What lies open on the way to the target, innermost last.
enum Open : unsigned char {
  kClip,       // a clip with sharp edges: drawing under it is the same in a group or not
  kSoftClip,   // a soft mask or image mask in force
  kMask,       // the drawing of a soft mask
  kTile,       // the drawing of a tile
  kGroup,      // a group passed on
  kFlatGroup,  // a group left out
};

// Push and Pop both use this test, which keeps the unsafe count equal to the number of such
// entries on the stack. Sharp clips and groups do not count, so a plain group inside a group that
// was passed on can still be left out.
bool Unsafe(Open open) { return open == kSoftClip || open == kMask || open == kTile; }

// The base comes first for the casts in Of. The filter holds a reference to the target and owns
// the open array, but only borrows pictures.
struct Flattener {
  fz_device base;
  fz_device* target;
  bool flatten;
  const DecodedPictures* pictures;
  Open* open;
  int depth;
  int capacity;
  int unsafe;  // entries among the open ones under which no group is left out
};

Flattener* Of(fz_device* device) { return reinterpret_cast<Flattener*>(device); }
fz_device* Target(fz_device* device) { return Of(device)->target; }

void Push(fz_context* ctx, fz_device* device, Open open) {
  Flattener* f = Of(device);
  if (f->depth == f->capacity) {
    const int capacity = f->capacity == 0 ? 16 : 2 * f->capacity;
    // Grows from 16 to 32, 64 and so on. MuPDF throws if this fails, leaving open and capacity at
    // their old values, so the array can still be freed by DropDevice.
    f->open = fz_realloc_array(ctx, f->open, capacity, Open);
    f->capacity = capacity;
  }
  f->open[f->depth++] = open;
  if (Unsafe(open)) ++f->unsafe;
}

// The innermost open entry, taken off; a clip when nothing is open (a list that pops more
// than it pushed is passed on as it is).
Open Pop(fz_device* device) {
  Flattener* f = Of(device);
  // EndGroup sees kClip here, which is not kFlatGroup, and so still forwards an unmatched end.
  if (f->depth == 0) return kClip;
  const Open open = f->open[--f->depth];
  if (Unsafe(open)) --f->unsafe;
  return open;
}

// Closing the filter closes the target too, so whatever the target finishes on closing is done at
// that point.
void CloseDevice(fz_context* ctx, fz_device* device) { fz_close_device(ctx, Target(device)); }

// Gives back the reference taken in NewPageFilter. The stack is freed here even if entries were
// left open by an interrupted run.
void DropDevice(fz_context* ctx, fz_device* device) {
  fz_drop_device(ctx, Target(device));
  fz_free(ctx, Of(device)->open);
}

void FillPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* colourspace, const float* colour, float alpha,
              fz_color_params params) {
  fz_fill_path(ctx, Target(device), path, evenOdd, ctm, colourspace, colour, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* device, const fz_path* path,
                const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* colourspace,
                const float* colour, float alpha, fz_color_params params) {
  fz_stroke_path(ctx, Target(device), path, stroke, ctm, colourspace, colour, alpha, params);
}

void ClipPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_rect scissor) {
  // The target is called first in the clip functions, so if it throws, no entry is recorded for a
  // clip that did not open.
  fz_clip_path(ctx, Target(device), path, evenOdd, ctm, scissor);
  Push(ctx, device, kClip);
}

void ClipStrokePath(fz_context* ctx, fz_device* device, const fz_path* path,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_path(ctx, Target(device), path, stroke, ctm, scissor);
  Push(ctx, device, kClip);
}

void FillText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm,
              fz_colorspace* colourspace, const float* colour, float alpha,
              fz_color_params params) {
  fz_fill_text(ctx, Target(device), text, ctm, colourspace, colour, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* device, const fz_text* text,
                const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* colourspace,
                const float* colour, float alpha, fz_color_params params) {
  fz_stroke_text(ctx, Target(device), text, stroke, ctm, colourspace, colour, alpha, params);
}

void ClipText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm,
              fz_rect scissor) {
  fz_clip_text(ctx, Target(device), text, ctm, scissor);
  Push(ctx, device, kClip);
}

void ClipStrokeText(fz_context* ctx, fz_device* device, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_text(ctx, Target(device), text, stroke, ctm, scissor);
  Push(ctx, device, kClip);
}

void IgnoreText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm) {
  fz_ignore_text(ctx, Target(device), text, ctm);
}

void FillShade(fz_context* ctx, fz_device* device, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
  fz_fill_shade(ctx, Target(device), shade, ctm, alpha, params);
}

void FillImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params params) {
  // The lengths of the matrix columns (a, b) and (c, d) are the drawn width and height in device
  // pixels, whatever the rotation. A 300 pixel wide image with a = 0 and b = 600 is drawn 600
  // wide, so it counts as enlarged in that direction; both directions must pass for nearest-pixel
  // drawing.
  const Flattener* f = Of(device);
  if (f->pictures == nullptr) {
    fz_fill_image(ctx, Target(device), image, ctm, alpha, params);
    return;
  }
  // Drawn at least at its size and not asking for interpolation, a picture is drawn by its
  // nearest pixels, PDF's default, as Ghostscript prints it: MuPDF's bilinear painting of
  // an enlarged photograph took a third of its page's time. Reduced pictures keep MuPDF's
  // filtered scaling.
  const bool sampled = !image->interpolate &&
                       std::sqrt(ctm.a * ctm.a + ctm.b * ctm.b) >= static_cast<float>(image->w) &&
                       std::sqrt(ctm.c * ctm.c + ctm.d * ctm.d) >= static_cast<float>(image->h);
  // Remembers whether the target already had the hint, so that one set by its owner is not cleared
  // after this picture.
  const bool wasSampled = (Target(device)->hints & FZ_DONT_INTERPOLATE_IMAGES) != 0;
  if (sampled && !wasSampled)
    fz_enable_device_hints(ctx, Target(device), FZ_DONT_INTERPOLATE_IMAGES);
  // The image is obtained before fz_try and not reassigned inside it, so its pointer is still
  // valid in fz_always, which drops it whether or not the drawing throws.
  fz_image* drawn = PictureForOneDraw(ctx, DecodedPicture(f->pictures, image));
  fz_try(ctx) fz_fill_image(ctx, Target(device), drawn, ctm, alpha, params);
  fz_always(ctx) fz_drop_image(ctx, drawn);
  fz_catch(ctx) fz_rethrow(ctx);
  if (sampled && !wasSampled) {
    fz_disable_device_hints(ctx, Target(device), FZ_DONT_INTERPOLATE_IMAGES);
  }
}

void FillImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm,
                   fz_colorspace* colourspace, const float* colour, float alpha,
                   fz_color_params params) {
  // Masks are passed on with their original image, even when decoded pictures are in use.
  fz_fill_image_mask(ctx, Target(device), image, ctm, colourspace, colour, alpha, params);
}

void ClipImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm,
                   fz_rect scissor) {
  fz_clip_image_mask(ctx, Target(device), image, ctm, scissor);
  Push(ctx, device, kSoftClip);
}

void PopClip(fz_context* ctx, fz_device* device) {
  fz_pop_clip(ctx, Target(device));
  // The popped kind does not matter, as clips are passed on in every case, but removing a
  // kSoftClip lowers the unsafe count and lets later groups be left out again.
  Pop(device);
}

void BeginMask(fz_context* ctx, fz_device* device, fz_rect area, int luminosity,
               fz_colorspace* colourspace, const float* backdrop, fz_color_params params) {
  fz_begin_mask(ctx, Target(device), area, luminosity, colourspace, backdrop, params);
  Push(ctx, device, kMask);
}

// The mask drawn, it applies as a clip until the matching pop.
void EndMask(fz_context* ctx, fz_device* device) {
  fz_end_mask(ctx, Target(device));
  // Swaps the kMask entry for a kSoftClip one, so the unsafe count ends where it was and drops
  // only at the matching PopClip.
  Pop(device);
  Push(ctx, device, kSoftClip);
}

void BeginGroup(fz_context* ctx, fz_device* device, fz_rect area, fz_colorspace* colourspace,
                int isolated, int knockout, int blendmode, float alpha) {
  // The colour space is compared by pointer, so a group with any RGB space other than MuPDF's
  // device RGB is passed on. The isolated flag plays no part in the choice.
  const bool plain = blendmode == FZ_BLEND_NORMAL && alpha == 1.0f && knockout == 0 &&
                     (colourspace == nullptr || colourspace == fz_device_rgb(ctx));
  if (plain && Of(device)->flatten && Of(device)->unsafe == 0) {
    // The entry is needed although nothing is forwarded: it tells EndGroup to swallow the matching
    // end.
    Push(ctx, device, kFlatGroup);
    return;
  }
  fz_begin_group(ctx, Target(device), area, colourspace, isolated, knockout, blendmode, alpha);
  Push(ctx, device, kGroup);
}

void EndGroup(fz_context* ctx, fz_device* device) {
  // Ends match begins in stack order. If a plain group holds one with alpha 0.5, the first end
  // pops kGroup and is forwarded, and the second pops kFlatGroup and is not, so the target sees a
  // balanced pair.
  if (Pop(device) != kFlatGroup) fz_end_group(ctx, Target(device));
}

int BeginTile(fz_context* ctx, fz_device* device, fz_rect area, fz_rect view, float xstep,
              float ystep, fz_matrix ctm, int id) {
  // The target's answer must reach the caller, since a nonzero value says the tile is cached and
  // its contents need not be drawn. The end call still comes then, so the entry is pushed either
  // way.
  const int cached = fz_begin_tile_id(ctx, Target(device), area, view, xstep, ystep, ctm, id);
  Push(ctx, device, kTile);
  return cached;
}

void EndTile(fz_context* ctx, fz_device* device) {
  fz_end_tile(ctx, Target(device));
  Pop(device);
}

void RenderFlags(fz_context* ctx, fz_device* device, int set, int clear) {
  fz_render_flags(ctx, Target(device), set, clear);
}

void SetDefaultColourspaces(fz_context* ctx, fz_device* device, fz_default_colorspaces* spaces) {
  fz_set_default_colorspaces(ctx, Target(device), spaces);
}

void BeginLayer(fz_context* ctx, fz_device* device, const char* name) {
  // Layers are not recorded on the stack, as they have no bearing on whether a group may be left
  // out.
  fz_begin_layer(ctx, Target(device), name);
}

void EndLayer(fz_context* ctx, fz_device* device) { fz_end_layer(ctx, Target(device)); }

}  // namespace

bool ListHasBlending(fz_context* ctx, fz_display_list* list) {
  BlendScan* scan = nullptr;
  bool blends = true;
  // fz_var keeps values changed inside fz_try intact when an error jumps out of it.
  fz_var(scan);
  fz_var(blends);
  fz_try(ctx) {
    scan = fz_new_derived_device(ctx, BlendScan);
    scan->base.begin_group = ScanGroup;
    scan->blends = false;
    // The infinite rectangle keeps groups from being skipped for lying outside some area. Only
    // begin_group is set on this device, and MuPDF ignores calls whose hook is null.
    fz_run_display_list(ctx, list, &scan->base, fz_identity, fz_infinite_rect, nullptr);
    fz_close_device(ctx, &scan->base);
    blends = scan->blends;
  }
  // scan is still null when creating the device failed. The flag was copied out above because the
  // device is gone after this.
  fz_always(ctx) fz_drop_device(ctx, scan != nullptr ? &scan->base : nullptr);
  // An unreadable list counts as blending, the cautious answer, since it keeps the groups.
  fz_catch(ctx) blends = true;
  return blends;
}

fz_device* NewGroupFlattener(fz_context* ctx, fz_device* target) {
  // Without pictures, FillImage hands images on unchanged.
  return NewPageFilter(ctx, target, true, nullptr);
}

fz_device* NewPageFilter(fz_context* ctx, fz_device* target, bool flattenGroups,
                         const DecodedPictures* pictures) {
  // MuPDF returns the struct zeroed, so the stack starts null and empty with an unsafe count of 0.
  Flattener* f = fz_new_derived_device(ctx, Flattener);
  f->target = fz_keep_device(ctx, target);
  f->flatten = flattenGroups;
  // Only the pointer is kept, so the pictures must outlive the filter.
  f->pictures = pictures;
  // Hints and flags are copied once, so later changes to the target's do not show on the filter.
  f->base.hints = target->hints;
  f->base.flags = target->flags;
  // A device call without a hook set here stops at the filter and never reaches the target. A new
  // hook that opens or closes something must also keep Push and Pop balanced.
  f->base.close_device = CloseDevice;
  f->base.drop_device = DropDevice;
  f->base.fill_path = FillPath;
  f->base.stroke_path = StrokePath;
  f->base.clip_path = ClipPath;
  f->base.clip_stroke_path = ClipStrokePath;
  f->base.fill_text = FillText;
  f->base.stroke_text = StrokeText;
  f->base.clip_text = ClipText;
  f->base.clip_stroke_text = ClipStrokeText;
  f->base.ignore_text = IgnoreText;
  f->base.fill_shade = FillShade;
  f->base.fill_image = FillImage;
  f->base.fill_image_mask = FillImageMask;
  f->base.clip_image_mask = ClipImageMask;
  f->base.pop_clip = PopClip;
  f->base.begin_mask = BeginMask;
  f->base.end_mask = EndMask;
  f->base.begin_group = BeginGroup;
  f->base.end_group = EndGroup;
  f->base.begin_tile = BeginTile;
  f->base.end_tile = EndTile;
  f->base.render_flags = RenderFlags;
  f->base.set_default_colorspaces = SetDefaultColourspaces;
  f->base.begin_layer = BeginLayer;
  f->base.end_layer = EndLayer;
  return &f->base;
}

}  // namespace docinput
