#pragma once

#include "fill/gui/ButtonToolWindow.h"

namespace scv::fill {

class DatabaseSearch;

// The Database Search window of a memo step with a database link: "&Approximate" looks the
// memo text up.
class DBForm : public ButtonToolWindow {
    Q_OBJECT
public:
    DBForm(DatabaseSearch& search, QWidget* parent);
};

} // namespace scv::fill
