#pragma once

#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "fill/gui/TooManyForm.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <functional>

// Under a window manager: the next choice among several matches records the entries it offers
// into offered, then gets keys typed into it as a person would. Keys that leave it open fail
// the test's comparison instead of hanging it: the dialog is cancelled.
inline ModalWatch chooseByKeys(QStringList& offered, const QStringList& keys) {
    return onNextModal<scv::fill::TooManyForm>([&offered, keys](scv::fill::TooManyForm* shown) {
        if (!shown)
            return;
        WindowManagerProbe::managed(shown);
        const auto* list = shown->findChild<QListView*>(QStringLiteral("lbxChoices"));
        for (int row = 0; row < list->model()->rowCount(); ++row)
            offered << list->model()->index(row, 0).data().toString();
        WindowManagerProbe::typeKeys(keys);
        if (!QTest::qWaitFor([&] { return !shown->isVisible(); }, 5000))
            shown->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
}

// The look-up of the memo step of makeLookupStepForm as a person does it: "smi" and Alt+A typed
// into memo; of the two matches, each shown with the town its choice fills in, the second is
// taken with the keys and fills the memo (shown gives the value on show) and the focus goes
// back to it. A failure is the test's: check QTest::currentTestFailed() after.
inline void chooseSmithersByKeys(QWidget* memo, const std::function<QString()>& shown) {
    QStringList offered;
    const ModalWatch choice = chooseByKeys(offered, {"Down", "Return"});
    WindowManagerProbe::typeKeys({"s", "m", "i", "alt+a"});
    QTRY_COMPARE(offered, (QStringList{QStringLiteral("Smith \u2014 Town: London"),
                                       QStringLiteral("SMITHERS \u2014 Town: Leeds")}));
    QTRY_COMPARE(shown(), QStringLiteral("SMITHERS"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);
}
