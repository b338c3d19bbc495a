/*
 * Asks fontconfig in two ways: a listing, which returns the fonts that fit a pattern, and a match,
 * which returns the font closest to a request. best_match builds the request for both match_face
 * and matched_file, so the file reported belongs to the face that is printed. Pattern frees what
 * it holds on every way out.
 */
#include "platform/printing/font_faces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace veldor::plat::print::backend {

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The font record's weights run from 1 to 1000 as OpenType's do; 0 asks for the normal one.
int fontconfig_weight(int weight)
{
    // FcWeightFromOpenType turns the value into fontconfig's own scale, where 400 becomes 80 and
    // 700 becomes 200.
    return FcWeightFromOpenType(weight <= 0 ? 400 : std::min(weight, 1000));
}

// The best installed match for the request, with every property cairo needs filled in.
Pattern best_match(const std::string& family, int weight, bool italic)
{
    if (!FcInit())
        return nullptr;
    Pattern request(FcPatternCreate());
    if (!request)
        return nullptr;
    const std::string name = family.empty() ? std::string("Courier New") : family;
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // In a match the properties are wishes rather than filters, so a font can come back even when
    // none fits them all.
    FcPatternAddInteger(request.get(), FC_SPACING, FC_MONO);
    FcPatternAddInteger(request.get(), FC_WEIGHT, fontconfig_weight(weight));
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have run, the configured rules first.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, request.get(), &result));
}

}  // namespace

std::vector<std::string> fixed_pitch_families()
{
    std::vector<std::string> families;
    if (!FcInit())
        return families;
    Pattern pattern(FcPatternCreate());
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
    FcObjectSetDestroy(objects);
    if (!set)
        return families;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // The string belongs to the set, so it is copied before the set is destroyed.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(family));
    }
    FcFontSetDestroy(set);
    // unique drops only equal neighbours, so the list must be sorted first.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

cairo_font_face_t* match_face(const std::string& family, int weight, bool italic)
{
    Pattern match = best_match(family, weight, italic);
    // The face keeps what it needs of the pattern, which is released on return.
    return match ? cairo_ft_font_face_create_for_pattern(match.get()) : nullptr;
}

std::string matched_file(const std::string& family, int weight, bool italic)
{
    Pattern match = best_match(family, weight, italic);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(file);
}

}  // namespace veldor::plat::print::backend
