// A 16 x 16 picture for the window-icon tests: a red square on a
// see-through ground.
#pragma once

#include <QColor>
#include <QImage>

#include "platform/vcl/Graphics.h"

inline void RedSquare(TBitmap& b)
{
    b.SetSize(16, 16);
    QImage& image = b.Image();
    image = QImage(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
}
