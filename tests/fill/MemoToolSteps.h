#pragma once

#include "FillTestSupport.h"
#include "tst_gui_support.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

// A form of two memo steps: "Notes" offers default choices and file insertion, "Plain" none.
inline QString toolForm(const TestDir& dir, const QString& fileDirectory) {
    FormContent content;
    content.variables << FormVariable{QStringLiteral("Notes"),
                                      scv::tdf::KindMemoInsert,
                                      QString(),
                                      QStringLiteral("Zeta\r\nAlpha"),
                                      {{scv::tdf::FileDirectoryField, fileDirectory}}};
    content.variables << FormVariable{QStringLiteral("Plain"), scv::tdf::KindMemoInsert, QString(),
                                      QString()};
    content.steps << FormStep{QStringLiteral("Notes"), QStringLiteral("Notes")}
                  << FormStep{QStringLiteral("Plain"), QStringLiteral("Plain")};
    return makeForm(dir, QStringLiteral("tools.tdf"), content);
}

// The real main window on that form, its first step on show.
struct ToolSteps : GuiWindow {
    explicit ToolSteps(const QString& hotKeys = QString()) {
        scv::UserSettings settings;
        scv::ReadSettings(dir.filePath(QStringLiteral("settings.txt")), settings);
        settings.HotKeyBlock = hotKeys;
        scv::WriteSettings(dir.filePath(QStringLiteral("settings.txt")), settings);
        restart();
    }
    // Starts the window on the form with the tools, as a new run does.
    void restart() {
        form = std::make_unique<scv::fill::MainForm>(dir.path());
        QVERIFY(form->start({toolForm(dir, dir.path())}));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        memo = get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    }
    QListWidget* choices() const {
        return window(QStringLiteral("DefaultForm"))->findChild<QListWidget*>("lbxChoices");
    }
    QPlainTextEdit* memo = nullptr;
};
