/*
 * Maps the Windows faces the forms use, Comic Sans MS and Tahoma, to substitutes that Qt tries in
 * order when a face is missing. It also makes fonts sized in pixels from point sizes, through the
 * shared window::PointsToPixels conversion.
 */
#include "ui/qt/skin/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "ui/window/FormTable.h"

namespace skin {

void InstallFontFallbacks() {
    // Narrow families first: the controls have fixed sizes made for the narrow originals.
    const QStringList comic{QStringLiteral("Comic Neue"), QStringLiteral("Comic Relief"),
                            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Liberation Sans")};
    const QStringList tahoma{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                             QStringLiteral("Liberation Sans"), QStringLiteral("Verdana")};
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), comic);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), tahoma);
}

int PointsToPixels(int points) { return packwell::window::PointsToPixels(points); }

QFont SkinFont(const QString& family, int points, bool bold) {
    QFont font(family);
    // A pixel size, unlike a point size, is not rescaled by Qt for the screen's DPI, so text keeps
    // the height the fixed control sizes were laid out for.
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

}  // namespace skin
