// Face look-up and enumeration through fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "font_library.h"

namespace platform::fonts {
namespace {

// Answers two questions through fontconfig: which font file serves a family, weight and slant, and
// which scalable styles are installed. Both public functions hold this mutex for their whole run,
// and the helpers take no lock themselves but rely on it. A look-up counts as found only if the
// matched pattern carries the requested name, since fontconfig readily offers a substitute; a miss
// leads to a second match for the fallback family.
std::mutex g_mutex;

FcConfig* Config() {
  static FcConfig* config = [] {
    FcInit();
    // The configuration is given back at exit, so that leak checkers see nothing held.
    std::atexit([] { FcFini(); });
    // The current configuration is borrowed from fontconfig, so users of this pointer must not
    // destroy it.
    return FcConfigGetCurrent();
  }();
  return config;
}

int FcWeightOf(int weight) {
  // Weight 0 counts as 400, and other values are held to 1..1000 before the change to fontconfig's
  // own scale, where 400 becomes 80 and 700 becomes 200.
  return FcWeightFromOpenType(std::clamp(weight == 0 ? 400 : weight, 1, 1000));
}

int OpenTypeWeightOf(int fcWeight) { return FcWeightToOpenType(fcWeight); }

bool SameName(const std::string& a, const std::string& b) {
  // The sizes are compared first because this form of std::equal reads as many bytes from b as a
  // holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // The bytes arrive as unsigned char because tolower is undefined for negative values,
           // which UTF-8 bytes above 0x7F would be as plain char.
           return std::tolower(x) == std::tolower(y);
         });
}

// Does the pattern's family list (all its names, in every language) hold the name?
bool HasFamily(FcPattern* pattern, const std::string& name) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(value), name)) return true;
  }
  return false;
}

struct Match {
  bool found = false;
  ResolvedFace face;
};

bool IsTrueType(FcPattern* pattern) {
  FcChar8* format = nullptr;
  return FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::string(reinterpret_cast<const char*>(format)) == "TrueType";
}

Match MatchFamily(const std::string& family, int weight, bool italic, bool trueTypeOnly) {
  Match result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightOf(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects a pattern that has been through both substitutions, the configured rules
  // first and then the defaults for what is still unset.
  FcConfigSubstitute(Config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcPattern* match = FcFontMatch(Config(), pattern, &status);
  FcPatternDestroy(pattern);
  if (match == nullptr) return result;
  FcChar8* file = nullptr;
  if (status == FcResultMatch && HasFamily(match, family) && (!trueTypeOnly || IsTrueType(match)) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    result.found = true;
    // file, like name below, points into match, so the text is copied into the result before match
    // is destroyed.
    result.face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    result.face.index = index;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
      result.face.family = reinterpret_cast<const char*>(name);
    }
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    int matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    // A request for 700 answered by a 400 face is emboldened, but one answered by a 600 face is
    // not. Likewise an oblique face satisfies an italic request without shearing.
    result.face.syntheticBold = weight >= 600 && OpenTypeWeightOf(matchedWeight) < 600;
    result.face.syntheticItalic = italic && matchedSlant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return result;
}

}  // namespace

ResolvedFace ResolveFace(const FaceRequest& request) {
  std::lock_guard lock(g_mutex);
  if (!request.family.empty()) {
    Match m = MatchFamily(request.family, request.weight, request.italic, request.trueTypeOnly);
    if (m.found) return m.face;
  }
  // The fallback is looked up without the TrueType condition. If it is not installed either, the
  // returned face has fallback set and an empty path, which OpenFace turns into a null face.
  Match fallback = MatchFamily(kFallbackFamily, request.weight, request.italic, false);
  fallback.face.fallback = true;
  return fallback.face;
}

std::vector<FamilyStyle> InstalledStyles() {
  std::lock_guard lock(g_mutex);
  std::vector<FamilyStyle> styles;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                          FC_FONTFORMAT, FC_FILE, nullptr);
  FcFontSet* set = FcFontList(Config(), pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set == nullptr) return styles;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* family = nullptr;
    // A font without a family name could not be asked for by name, so it is left out of the list.
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FamilyStyle style;
    style.family = reinterpret_cast<const char*>(family);
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_STYLE, 0, &name) == FcResultMatch) {
      style.style = reinterpret_cast<const char*>(name);
    }
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    style.weight = OpenTypeWeightOf(weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    style.italic = slant != FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    // Only strict monospacing counts; dual-width and character-cell spacing are reported as not
    // fixed.
    style.fixedPitch = spacing == FC_MONO;
    style.trueType = IsTrueType(font);
    styles.push_back(std::move(style));
  }
  FcFontSetDestroy(set);
  // Within a family the order is weight, then upright before italic, then style name, so Regular
  // at 400 precedes Italic at 400, and Bold at 700 follows both.
  std::sort(styles.begin(), styles.end(), [](const FamilyStyle& a, const FamilyStyle& b) {
    if (a.family != b.family) return a.family < b.family;
    if (a.weight != b.weight) return a.weight < b.weight;
    if (a.italic != b.italic) return !a.italic;
    return a.style < b.style;
  });
  return styles;
}

}  // namespace platform::fonts
