#pragma once

#include <QIcon>
#include <QPixmap>

namespace scv {

// What a program's icon shows on its letter sheet, so each program is told apart.
enum class ProgramEmblem {
    Pen, // the fill-in program: a pen across the sheet's corner
    Key, // the settings tool: a key below the lines
};

// A program's icon, drawn so that no image file is shipped.
QPixmap ProgramPixmap(ProgramEmblem emblem, int size);
QIcon ProgramIcon(ProgramEmblem emblem);

} // namespace scv
