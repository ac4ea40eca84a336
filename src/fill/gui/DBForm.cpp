/*
 * Builds the Database Search tool window and ties its Approximate button to
 * DatabaseSearch::cmdApprox_Click, run through forward.
 */
#include "fill/gui/DBForm.h"

#include "fill/core/DatabaseSearch.h"
#include "fill/gui/AnchoredControls.h"

#include <QPushButton>

namespace scv::fill {

DBForm::DBForm(DatabaseSearch& search, QWidget* parent)
    : ButtonToolWindow(QStringLiteral("DBForm"), QStringLiteral("Database Search - Alt + A"),
                       QStringLiteral("cmdApprox"), QStringLiteral("&Approximate"), parent) {
    // search is captured by reference and must live as long as this window.
    connect(button(), &QPushButton::clicked, this,
            [&search] { forward([&search] { search.cmdApprox_Click(); }); });
}

} // namespace scv::fill
