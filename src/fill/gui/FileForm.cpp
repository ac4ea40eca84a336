/*
 * Builds the File Insertion tool window and ties its Grab File button to
 * FileInsertion::cmdGrabFile_Click, run through forward.
 */
#include "fill/gui/FileForm.h"

#include "fill/core/FileInsertion.h"
#include "fill/gui/AnchoredControls.h"

#include <QPushButton>

namespace scv::fill {

FileForm::FileForm(FileInsertion& core, QWidget* parent)
    : ButtonToolWindow(QStringLiteral("FileForm"), QStringLiteral("File Insertion - Alt + G"),
                       QStringLiteral("cmdGrabFile"), QStringLiteral("&Grab File"), parent) {
    // core is captured by reference and must live as long as this window.
    connect(button(), &QPushButton::clicked, this,
            [&core] { forward([&core] { core.cmdGrabFile_Click(); }); });
}

} // namespace scv::fill
