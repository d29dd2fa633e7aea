#include "LetterTilePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLetterFace(0xF2, 0xE6, 0xC8);
const QColor kBlankFace(0xD6, 0xDF, 0xE6);
const QColor kInk(0x2B, 0x21, 0x18);
const QColor kEdge(0x6E, 0x5A, 0x3A);

// The capital's height in pixels: large enough to read at a glance, small enough that the widest
// capitals (M, W) keep clear of the edge.
constexpr qreal kPixelSize = 44;

} // namespace

LetterTilePainter::LetterTilePainter(QFont font, double scale)
    : m_side(static_cast<int>(std::lround(kSize * scale))),
      m_line(std::max(1, static_cast<int>(std::lround(scale)))), m_font(std::move(font)) {
    m_font.setPixelSize(static_cast<int>(std::lround(kPixelSize * scale)));
    m_font.setBold(true);
    // Hinting would snap the glyphs to the pixel grid differently from letter to letter.
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

QImage LetterTilePainter::Face(QColor face) const {
    const int side = m_side, line = m_line;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kEdge);
    QPainter painter(&image);
    // An outline, then a bevel inside it: lighter along the top and left, darker along the
    // bottom and right, as if the tile were lit from the top left. Whole pixels wide at every
    // size, so the edge stays crisp.
    painter.fillRect(line, line, side - 2 * line, side - 2 * line, face);
    painter.fillRect(line, line, side - 3 * line, line, face.lighter(108));
    painter.fillRect(line, line, line, side - 3 * line, face.lighter(108));
    painter.fillRect(line, side - 2 * line, side - 2 * line, line, face.darker(118));
    painter.fillRect(side - 2 * line, line, line, side - 2 * line, face.darker(118));
    return image;
}

QImage LetterTilePainter::Letter(char upper) const {
    QImage image = Face(kLetterFace);
    QPainterPath glyph;
    glyph.addText(0, 0, m_font, QString(QChar(upper)));
    // Horizontally the ink is centred; vertically every letter shares one baseline, with the
    // capital height centred, so that a Q's tail hangs below the line as it does in print.
    const QRectF ink = glyph.boundingRect();
    const qreal capHeight = QFontMetricsF(m_font).capHeight();
    const qreal centre = m_side / 2.0;
    glyph.translate(centre - ink.center().x(), centre + capHeight / 2);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, kInk);
    return image;
}

QImage LetterTilePainter::Blank() const {
    return Face(kBlankFace);
}
