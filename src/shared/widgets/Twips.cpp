/*
 * Converts between twips and pixels using the primary screen's logical DPI, or 96 when there is no
 * screen, rounding to the nearest pixel.
 */
#include "shared/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace scv {

namespace {

constexpr double TwipsPerInch = 1440.0;

QScreen* screen() {
    return QGuiApplication::primaryScreen();
}

double dpiX() {
    QScreen* s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    QScreen* s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

} // namespace

int TwipsToPixelsX(int twips) {
    // At 96 DPI a pixel is 15 twips: 480 twips give 32 pixels, and 3612 twips give 240.8, rounded
    // to 241.
    return int(std::lround(twips * dpiX() / TwipsPerInch));
}

int TwipsToPixelsY(int twips) {
    return int(std::lround(twips * dpiY() / TwipsPerInch));
}

int PixelsToTwipsX(int pixels) {
    return int(std::lround(pixels * TwipsPerInch / dpiX()));
}

int PixelsToTwipsY(int pixels) {
    return int(std::lround(pixels * TwipsPerInch / dpiY()));
}

QRect TwipsRect(int left, int top, int width, int height) {
    // Each value is rounded on its own, so the right edge may differ by a pixel from converting
    // left plus width together.
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

QPoint TwipsPoint(int x, int y) {
    return QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y));
}

} // namespace scv
