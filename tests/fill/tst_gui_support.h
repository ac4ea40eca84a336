#pragma once

#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "fill/core/FillController.h"
#include "fill/gui/MainForm.h"
#include "shared/settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTest>
#include <memory>

// The real main window in a scratch program directory holding the sample form, with a
// scripted seam. Today is January 15, 2027; the word processor is a file of the directory.
struct GuiWindow {
    GuiWindow() {
        for (const char* name :
             {"new.mdb", "OnExec.mdb", "sample.tdf", "sample.rtf", "office-bridge.py"})
            dir.copyFromApp(QLatin1String(name));
        dir.write(QStringLiteral("editor"), "#!/bin/sh\n");
        scv::UserSettings settings;
        settings.Name = QStringLiteral("Ann Smith");
        settings.Salutation = QStringLiteral("Yours sincerely,\r\n/name/");
        settings.EditorFilename = dir.filePath(QStringLiteral("editor"));
        scv::WriteSettings(dir.filePath(QStringLiteral("settings.txt")), settings);
        form = std::make_unique<scv::fill::MainForm>(dir.path());
        form->controller().State.Today = [] { return QDate(2027, 1, 15); };
    }

    QString sample() const { return dir.filePath(QStringLiteral("sample.tdf")); }
    bool start() { return form->start({sample()}); }

    template <typename T> T* get(const QString& name) const {
        T* child = form->findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    void trigger(const QString& action) const { get<QAction>(action)->trigger(); }
    // A window of the program on show, such as a tool window, by its name.
    template <typename T = QWidget> T* window(const QString& name) const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible())
                return qobject_cast<T*>(top);
        }
        return nullptr;
    }
    QString shownValue() { return form->controller().State.shownValue(); }
    bool changed() const { return form->controller().State.AnswersChanged; }

    TestDir dir;
    scv::ScriptedInteraction ui;
    std::unique_ptr<scv::fill::MainForm> form;
};
