#pragma once

#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "fill/gui/TooManyForm.h"

#include <QListView>
#include <QPushButton>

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
