#include "fill/core/FillMessages.h"

#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

namespace scv::fill {

const QString FillMessages::AppTitle = QStringLiteral("Scrivana Wizard");
const QString FillMessages::ErrorTitle = QStringLiteral("Scrivana Wizard 32");
const QString FillMessages::AnsFilter =
    QStringLiteral("All Files (*.*)|*.*|ANS Files (*.ANS)|*.ans");

void FillMessages::showPlainError(const ScvError& error) {
    Interaction::instance().messageBox(plainErrorMessage(error), ErrorTitle, MessageIcon::None,
                                       MessageButtons::Ok);
}

bool FillMessages::askOverwrite() {
    return Interaction::instance().messageBox(
               QStringLiteral("This file already exists.  Do you want to overwrite it?"), AppTitle,
               MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

void FillMessages::showNotice(const QString& text) {
    Interaction::instance().messageBox(text, AppTitle, MessageIcon::Information,
                                       MessageButtons::Ok);
}

} // namespace scv::fill
