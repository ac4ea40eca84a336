#pragma once

#include <Qt>

namespace scv {

// The window flags of every modal dialog and box: a title and a close button only. Naming the
// buttons makes the toolkit send the window manager decorations without minimise and maximise
// buttons; with no button named at all it sends no decorations and the window manager adds its
// own full set. A modal window that could be minimised would take its whole program away.
constexpr Qt::WindowFlags DialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace scv
