#pragma once

#include <QFont>
#include <QImage>

// Paints the board's pictures: a 60 by 60 tile face with a thin darker edge, so that tiles side
// by side read as separate tiles, and either a bold capital centred on it or nothing at all. For
// a screen scaled by s the same picture is painted s times as large, with the detail that size
// holds rather than enlarged.
class LetterTilePainter {
public:
    static constexpr int kSize = 60;

    // The font is scaled to the tile; its family and weight are kept.
    explicit LetterTilePainter(QFont font, double scale = 1);

    // upper: 'A' to 'Z'.
    QImage Letter(char upper) const;
    // The face every tile shows before the first words arrive: no letter, and a cooler tint than
    // the letter tiles so that a board still waiting for words does not look like blank letters.
    QImage Blank() const;

private:
    QImage Face(QColor face) const;

    int m_side; // the picture's width and height
    int m_line; // the width of the edge and of the bevel inside it
    QFont m_font;
};
