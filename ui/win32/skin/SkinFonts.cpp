/*
 * Builds GDI fonts from point sizes given at 96 dots per inch and scaled to the screen's. Seven
 * named fonts are made up front; any other style is made on its first request and kept in more_,
 * so the destructor deletes every font this object created.
 */
#include "ui/win32/skin/SkinFonts.h"

#include <cwchar>
#include <initializer_list>

#include "ui/window/FormTable.h"
#include "ui/win32/DpiScale.h"

namespace packwell::win32 {

HFONT CreateSkinFont(const wchar_t* family, int points, bool bold, int dpi) {
    LOGFONTW font{};
    // Negative: the character height, as the definition's pixel sizes mean it.
    font.lfHeight = -ScaleFrom96(window::PointsToPixels(points), dpi);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    // Asks the font mapper for the Cyrillic character set of the face.
    font.lfCharSet = RUSSIAN_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied, and the zero-initialised struct keeps the
    // last element as the terminator even for a longer family name.
    wcsncpy(font.lfFaceName, family, LF_FACESIZE - 1);
    // Null when GDI refuses; the destructor skips null handles.
    return CreateFontIndirectW(&font);
}

SkinFonts::SkinFonts(int dpi)
    : comic12(CreateSkinFont(L"Comic Sans MS", 12, false, dpi)),
      comic8Bold(CreateSkinFont(L"Comic Sans MS", 8, true, dpi)),
      tahoma8(CreateSkinFont(L"Tahoma", 8, false, dpi)),
      tahoma8Bold(CreateSkinFont(L"Tahoma", 8, true, dpi)),
      tahoma10Bold(CreateSkinFont(L"Tahoma", 10, true, dpi)),
      comic10(CreateSkinFont(L"Comic Sans MS", 10, false, dpi)),
      comic12Bold(CreateSkinFont(L"Comic Sans MS", 12, true, dpi)),
      dpi_(dpi) {}

SkinFonts::~SkinFonts() {
    for (HFONT font : {comic12, comic8Bold, tahoma8, tahoma8Bold, tahoma10Bold, comic10, comic12Bold})
        if (font) DeleteObject(font);
    for (const auto& [style, font] : more_)
        if (font) DeleteObject(font);
}

// Looks through the named fonts first, then the ones made earlier, and only then makes one. For
// example, Tahoma 9 not bold matches nothing, is created and kept, and a second request returns
// that same handle.
HFONT SkinFonts::Of(const window::FontStyle& wanted) const {
    using window::FontFace;
    const std::pair<window::FontStyle, HFONT> named[] = {
        {{FontFace::ComicSans, 12, false}, comic12}, {{FontFace::ComicSans, 8, true}, comic8Bold},
        {{FontFace::Tahoma, 8, false}, tahoma8},      {{FontFace::Tahoma, 8, true}, tahoma8Bold},
        {{FontFace::Tahoma, 10, true}, tahoma10Bold}, {{FontFace::ComicSans, 10, false}, comic10},
        {{FontFace::ComicSans, 12, true}, comic12Bold}};
    for (const auto& [style, font] : named)
        if (style == wanted) return font;
    for (const auto& [style, font] : more_)
        if (style == wanted) return font;
    // Any face other than ComicSans is made as Tahoma.
    const wchar_t* family = wanted.face == FontFace::ComicSans ? L"Comic Sans MS" : L"Tahoma";
    return more_.emplace_back(wanted, CreateSkinFont(family, wanted.points, wanted.bold, dpi_)).second;
}

}  // namespace packwell::win32
