#include "LetterTilePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLetterFace(0xF2, 0xE6, 0xC8);
const QColor kBlankFace(0xD6, 0xDF, 0xE6);
const QColor kInk(0x2B, 0x21, 0x18);
const QColor kEdge(0x6E, 0x5A, 0x3A);

// The capital's height in pixels: large enough to read at a glance, small enough that the widest
// capitals (M, W) keep clear of the edge.
constexpr qreal kPixelSize = 44;

} // namespace

LetterTilePainter::LetterTilePainter(QFont font) : m_font(std::move(font)) {
    m_font.setPixelSize(static_cast<int>(kPixelSize));
    m_font.setBold(true);
    // Hinting would snap the glyphs to the pixel grid differently from letter to letter.
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

QImage LetterTilePainter::Face(QColor face) const {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(face);
    QPainter painter(&image);
    // A one-pixel outline, then a bevel inside it: lighter along the top and left, darker along
    // the bottom and right, as if the tile were lit from the top left.
    painter.setPen(kEdge);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    painter.setPen(face.lighter(108));
    painter.drawLine(1, 1, kSize - 3, 1);
    painter.drawLine(1, 1, 1, kSize - 3);
    painter.setPen(face.darker(118));
    painter.drawLine(1, kSize - 2, kSize - 2, kSize - 2);
    painter.drawLine(kSize - 2, 1, kSize - 2, kSize - 2);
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
    const qreal centre = kSize / 2.0;
    glyph.translate(centre - ink.center().x(), centre + capHeight / 2);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, kInk);
    return image;
}

QImage LetterTilePainter::Blank() const {
    return Face(kBlankFace);
}
