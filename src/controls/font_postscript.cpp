/*
 * Looks up an installed font face by its PostScript name through Fontconfig and describes it as a
 * QFont. Faces are tried in the order Fontconfig lists them, and the first that has exactly this
 * name and that Qt resolves to its own family wins. An empty name, or one that no face satisfies,
 * gives nullopt.
 */
#include "controls/text_atribuit.h"

#include <QFontInfo>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace {

// Fontconfig counts weight on its own scale, where regular is 80 and bold 200; these become 400
// and 700. The clamp keeps odd values inside the 1 to 1000 that QFont accepts.
QFont::Weight greutateDinFc(int fc)
{
    const int ot = int(FcWeightToOpenTypeDouble(fc));
    // QFont weights are the OpenType ones.
    return QFont::Weight(std::clamp(ot, 1, 1000));
}

} // namespace

std::optional<QFont> fontPostScript(const QString &nume, double marime)
{
    if (nume.isEmpty())
        return std::nullopt;
    const QByteArray n = nume.toUtf8();
    FcPattern *model = FcPatternCreate();
    FcPatternAddString(model, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(n.constData()));
    FcObjectSet *campuri = FcObjectSetBuild(
        FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    // The null configuration means the current one. The strings read below belong to this set, so
    // they are copied into QStrings before the set is destroyed.
    FcFontSet *gasite = FcFontList(nullptr, model, campuri);
    FcObjectSetDestroy(campuri);
    FcPatternDestroy(model);
    std::optional<QFont> r;
    for (int i = 0; gasite && i < gasite->nfont && !r; ++i) {
        FcPattern *p = gasite->fonts[i];
        FcChar8 *ps = nullptr, *familie = nullptr, *stil = nullptr;
        // The list matches names without regard to case; a PostScript name is exact.
        if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch
            || QString::fromUtf8(reinterpret_cast<const char *>(ps)) != nume
            || FcPatternGetString(p, FC_FAMILY, 0, &familie) != FcResultMatch)
            continue;
        QFont f;
        f.setFamily(QString::fromUtf8(reinterpret_cast<const char *>(familie)));
        if (FcPatternGetString(p, FC_STYLE, 0, &stil) == FcResultMatch)
            f.setStyleName(QString::fromUtf8(reinterpret_cast<const char *>(stil)));
        int v = 0;
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &v) == FcResultMatch)
            f.setWeight(greutateDinFc(v));
        // Oblique faces count as italic too.
        if (FcPatternGetInteger(p, FC_SLANT, 0, &v) == FcResultMatch)
            f.setItalic(v != FC_SLANT_ROMAN);
        f.setStyleStrategy(QFont::PreferAntialias);
        seteazaMarime(f, marime);
        // Only a face that the toolkit really resolves to counts.
        if (QFontInfo(f).family() == f.family())
            r = f;
    }
    if (gasite)
        FcFontSetDestroy(gasite);
    return r;
}
