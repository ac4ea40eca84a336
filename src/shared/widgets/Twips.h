#pragma once

#include <QPoint>
#include <QRect>

namespace scv {

// Window measures are kept in twips (1440 per logical inch of the screen).
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
QRect TwipsRect(int left, int top, int width, int height);
QPoint TwipsPoint(int x, int y);

} // namespace scv
