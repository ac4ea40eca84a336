#pragma once

#include <QIcon>
#include <QPixmap>

namespace scv::fill {

// The fill-in program's icon: a letter with a pen, drawn so that no image file is shipped.
QPixmap ProgramPixmap(int size);
QIcon ProgramIcon();

} // namespace scv::fill
