#pragma once

#include "fill/gui/ButtonToolWindow.h"

namespace scv::fill {

class FileInsertion;

// The File Insertion window: "&Grab File" inserts the whole text of a chosen file.
class FileForm : public ButtonToolWindow {
    Q_OBJECT
public:
    FileForm(FileInsertion& core, QWidget* parent);
};

} // namespace scv::fill
