/*
 * Drives WidgetInteraction's real message boxes and file dialogs as a user would: each test arms
 * onNextModal with a handler for the next modal widget of a given type, makes the call that opens
 * it, and checks the returned value together with what the handler recorded. init gives each test
 * a fresh scratch folder and moves the working directory elsewhere. Further tests check that a
 * template conversion whose converter never answers keeps the event loop running and can be
 * cancelled with Escape, and that RunEvent reports a thrown ScvError once through its handler.
 */
#include "ModalWidget.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeTemplate.h"
#include "shared/widgets/EventBoundary.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace scv;

namespace {

// The ways boxAnswers ends a box: clicking a button, using the close box, hiding it, or minimising
// it and then clicking Yes.
enum class Way { Button, CloseBox, Hidden, Minimised };

// What the event boundary told, as a program's report would show it.
QStringList g_told;
// The handler given to RunEvent; it appends the error's plain message to g_told so the test can
// see what was reported.
void tell(const ScvError& error) {
    g_told << plainErrorMessage(error);
}

// Finds the name box by its object name among the dialog's children; findChild returns null if
// there is no such child.
QLineEdit* nameBox(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types a path into the dialog's name box and presses Enter, as a user would.
void typeAndEnter(QFileDialog* dialog, const QString& path) {
    QLineEdit* edit = nameBox(dialog);
    edit->setFocus();
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}

// QVERIFY here leaves only this helper, so a failure is recorded while the calling test carries
// on.
void makeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// True for a title bar and a close button with neither a minimise nor a maximise button, which is
// the decoration the tests require of every box and dialog.
bool decoratedAsDialog(Qt::WindowFlags flags) {
    return (flags & Qt::WindowTitleHint) && (flags & Qt::WindowCloseButtonHint) &&
           !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

} // namespace

// The seam's real boxes and file dialogs, driven as a user would drive them.
class WidgetInteractionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void boxAnswers_data();
    void boxAnswers();
    void proposedPathReachesTheDialogWhole_data();
    void proposedPathReachesTheDialogWhole();
    void pathMustExist_data();
    void pathMustExist();
    void executablesOnly();
    void columnsShowTheirTexts();
    void templateConversionKeepsTheWindowAlive();
    void eventBoundary();

private:
    // A fresh scratch folder per test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before every test function; replacing m_dir destroys the previous
// QTemporaryDir, which removes its folder.
void WidgetInteractionTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The dialogs must never fall back on the working directory: keep it elsewhere.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

// Answers when no button is clicked: closing gives Cancel, and hiding gives Cancel, No or OK
// depending on the buttons offered.
void WidgetInteractionTest::boxAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("expected");
    const int ync = int(MessageButtons::YesNoCancel);
    QTest::newRow("Yes clicked") << ync << Way::Button << int(MessageResult::Yes);
    QTest::newRow("closed: Cancel") << ync << Way::CloseBox << int(MessageResult::Cancel);
    QTest::newRow("taken away unanswered: Cancel")
        << ync << Way::Hidden << int(MessageResult::Cancel);
    // Minimising must not end the box: it has to stay visible, and Yes is then clicked.
    QTest::newRow("minimised, then Yes") << ync << Way::Minimised << int(MessageResult::Yes);
    QTest::newRow("OK/Cancel taken away: Cancel")
        << int(MessageButtons::OkCancel) << Way::Hidden << int(MessageResult::Cancel);
    QTest::newRow("Yes/No taken away: No")
        << int(MessageButtons::YesNo) << Way::Hidden << int(MessageResult::No);
    QTest::newRow("OK taken away: OK")
        << int(MessageButtons::Ok) << Way::Hidden << int(MessageResult::Ok);
}

void WidgetInteractionTest::boxAnswers() {
    QFETCH(int, buttons);
    QFETCH(Way, way);
    QFETCH(int, expected);
    WidgetInteraction interaction;
    bool shown = false;
    bool decorated = false;
    bool stayedAfterMinimise = false;
    // A null box is ignored, and shown stays false.
    const ModalWatch watch = onNextModal<QMessageBox>([&](QMessageBox* box) {
        if (!box)
            return;
        shown = true;
        decorated = decoratedAsDialog(box->windowFlags());
        switch (way) {
        case Way::Button:
            box->button(QMessageBox::Yes)->click();
            break;
        case Way::CloseBox:
            box->close();
            break;
        case Way::Hidden:
            box->hide();
            break;
        case Way::Minimised:
            box->showMinimized();
            // Gives the window system 50 ms to carry out the minimise before visibility is
            // checked.
            QTest::qWait(50);
            stayedAfterMinimise = box->isVisible();
            box->showNormal();
            box->button(QMessageBox::Yes)->click();
            break;
        }
    });
    const MessageResult result =
        interaction.messageBox("Do you want to save your changes first?", "Scrivana Wizard",
                               MessageIcon::Question, MessageButtons(buttons));
    // Guards against a handler that never ran, in which case the result alone would prove nothing.
    QVERIFY(shown);
    QVERIFY(decorated);
    QCOMPARE(int(result), expected);
    if (way == Way::Minimised)
        QVERIFY(stayedAfterMinimise);
}

// startsIn is the folder, below the scratch folder, where the dialog must open; an empty value
// means the scratch folder itself, the nearest existing ancestor of the proposed path.
void WidgetInteractionTest::proposedPathReachesTheDialogWhole_data() {
    QTest::addColumn<QString>("proposed"); // below the scratch folder
    QTest::addColumn<QString>("startsIn");
    QTest::newRow("folder exists") << "Lease.ans"
                                   << "";
    QTest::newRow("one folder to make") << "Smith/Lease.ans"
                                        << "";
    QTest::newRow("two folders to make") << "Letters/Smith/Lease.ans"
                                         << "";
    QTest::newRow("inside an existing folder") << "base/Smith/Lease.ans"
                                               << "base";
}

void WidgetInteractionTest::proposedPathReachesTheDialogWhole() {
    QFETCH(QString, proposed);
    QFETCH(QString, startsIn);
    // Made in every row so that the last row has a real folder to start in.
    QVERIFY(QDir(m_dir->path()).mkpath("base"));
    const QString path = m_dir->filePath(proposed);
    WidgetInteraction interaction;
    QString directory;
    bool decorated = false;
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        directory = dialog->directory().absolutePath();
        decorated = decoratedAsDialog(dialog->windowFlags());
        QTest::keyClick(nameBox(dialog), Qt::Key_Return); // accepts the proposal as it stands
        // If Return did not accept, the dialog is rejected so that the call returns and the
        // comparison fails instead of waiting forever.
        if (dialog->isVisible())
            dialog->reject();
    });
    FileDialogRequest request;
    // The filter holds description|pattern pairs separated by '|'.
    request.filter = "All Files (*.*)|*.*|ANS Files (*.ANS)|*.ans";
    request.filterIndex = 2;
    request.fileName = path;
    request.title = "Save As";
    QString chosen;
    try {
        chosen = interaction.saveFileName(request);
    } catch (const ScvError& error) {
        QFAIL(qPrintable(error.description()));
    }
    QCOMPARE(chosen, path);
    // cleanPath drops the trailing slash that an empty startsIn leaves.
    QCOMPARE(directory, QDir::cleanPath(m_dir->path() + QLatin1Char('/') + startsIn));
    QVERIFY(decorated);
}

// Each row types a path; refused says whether the dialog must reject it and stay open.
void WidgetInteractionTest::pathMustExist_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("typed"); // below the scratch folder
    QTest::addColumn<bool>("refused");
    const int mustExist = FileDialogFlag::HideReadOnly | FileDialogFlag::PathMustExist;
    QTest::newRow("save as, missing folder") << true << mustExist << "missing/a.ans" << true;
    QTest::newRow("save as, two missing folders")
        << true << mustExist << "missing/deeper/a.ans" << true;
    QTest::newRow("save as, existing folder") << true << mustExist << "a.ans" << false;
    QTest::newRow("auto-save, missing folder") << true << 0 << "missing/a.ans" << false;
    QTest::newRow("open, missing folder") << false << mustExist << "missing/a.ans" << true;
    // No FileMustExist here, so an open may name a file that does not yet exist, provided its
    // folder exists.
    QTest::newRow("open, missing file in an existing folder")
        << false << mustExist << "a.ans" << false;
}

void WidgetInteractionTest::pathMustExist() {
    QFETCH(bool, save);
    QFETCH(int, flags);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    const QString path = m_dir->filePath(typed);
    const QString fallback = m_dir->filePath("fallback.ans");
    WidgetInteraction interaction;
    QString warning;
    bool stayedOpen = false;
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        // Armed inside the dialog's handler so that it catches the warning the dialog raises;
        // boxes with another parent are left alone.
        const ModalWatch warningBox = onNextModal<QMessageBox>([&](QMessageBox* box) {
            if (box && box->parentWidget() == dialog) {
                warning = box->text();
                box->accept();
            }
        });
        typeAndEnter(dialog, path);
        // A dialog still visible after Enter has refused the path, so the fallback is typed to
        // make the call return a known name.
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            typeAndEnter(dialog, fallback);
        if (dialog->isVisible())
            dialog->reject();
    });
    FileDialogRequest request;
    request.filter = "All Files (*.*)|*.*|ANS Files (*.ANS)|*.ans";
    request.filterIndex = 2;
    request.title = save ? "Save As" : "Open";
    request.flags = flags;
    QString chosen;
    try {
        chosen = save ? interaction.saveFileName(request) : interaction.openFileName(request);
    } catch (const ScvError& error) {
        QFAIL(qPrintable(error.description()));
    }
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(chosen, refused ? fallback : path);
    if (refused) {
        // The warning must begin with the typed path, a newline and the folder message.
        QVERIFY2(warning.startsWith(path + "\nThe folder does not exist."), qPrintable(warning));
    } else {
        QVERIFY(warning.isEmpty());
    }
    // No row may create the missing folder, not even an accepted one.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("missing")));
}

// Only folders and files with an execute bit may be listed: "writer" is executable and "notes.txt"
// is not.
void WidgetInteractionTest::executablesOnly() {
    QVERIFY(QDir(m_dir->path()).mkpath("folder"));
    makeFile(m_dir->filePath("writer"), "#!/bin/sh\n",
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                 QFile::ExeGroup);
    makeFile(m_dir->filePath("notes.txt"), "text\n", QFile::ReadOwner | QFile::WriteOwner);
    WidgetInteraction interaction;
    QStringList listed;
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>();
        auto listing = [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            names.sort();
            return names;
        };
        // The folder is read in the background: wait until the listing no longer changes.
        if (!QTest::qWaitFor([&] { return listing().contains("folder"); }, 10000)) {
            dialog->reject();
            return;
        }
        // A further 200 ms lets late rows arrive before the listing is taken.
        QTest::qWait(200);
        listed = listing();
        dialog->reject();
    });
    FileDialogRequest request;
    request.filter = "Wordprocessors|*";
    request.initialDir = m_dir->path();
    request.executablesOnly = true;
    // With cancelError false, the rejected dialog gives an empty string, which the QCOMPARE below
    // expects without a try.
    request.cancelError = false;
    request.flags = FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist;
    QCOMPARE(interaction.openFileName(request), QString());
    QCOMPARE(listed, (QStringList{"folder", "writer"}));
}

// Each of columns 1 to 3 must be at least as wide as resizeColumnToContents makes it, and all
// columns together must fit in the viewport.
void WidgetInteractionTest::columnsShowTheirTexts() {
    // 31 * 1024 + 300 = 32,044 bytes, so the size column has to show a number of several digits.
    makeFile(m_dir->filePath("Lease agreement.ans"), QByteArray(31 * 1024 + 300, 'x'),
             QFile::ReadOwner | QFile::WriteOwner);
    makeFile(m_dir->filePath("run.sh"), "#!/bin/sh\n" + QByteArray(2000, '#'),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QDir(m_dir->path()).mkpath("Smith"));
    WidgetInteraction interaction;
    QList<int> sections;
    QList<int> needed;
    int columnsWidth = 0;
    int viewWidth = 0;
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>();
        // Three rows are expected: the .ans file, the script and the folder "Smith".
        if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; },
                             10000)) {
            dialog->reject();
            return;
        }
        QTest::qWait(200);
        columnsWidth = view->header()->length();
        viewWidth = view->viewport()->width();
        // What each column needs for its texts and its heading.
        for (int column = 1; column < 4; ++column) {
            // The shown width is read before the resize, and the needed width after it, so the
            // order of the two reads matters.
            sections << view->header()->sectionSize(column);
            view->resizeColumnToContents(column);
            needed << view->header()->sectionSize(column);
        }
        dialog->reject();
    });
    FileDialogRequest request;
    request.filter = "All Files (*.*)|*.*|ANS Files (*.ANS)|*.ans";
    request.filterIndex = 1;
    request.initialDir = m_dir->path();
    request.cancelError = false;
    QCOMPARE(interaction.openFileName(request), QString());
    QCOMPARE(sections.size(), 3);
    for (int k = 0; k < 3; ++k)
        QVERIFY2(
            sections[k] >= needed[k],
            qPrintable(
                QStringLiteral("column %1: %2 < %3").arg(k + 1).arg(sections[k]).arg(needed[k])));
    QVERIFY2(columnsWidth <= viewWidth,
             qPrintable(QStringLiteral("%1 > %2").arg(columnsWidth).arg(viewWidth)));
}

// A Word template's first conversion by a LibreOffice that never answers: the window repaints
// and takes timers meanwhile, Escape ends the conversion and every process of it, and the
// failure says so.
void WidgetInteractionTest::templateConversionKeepsTheWindowAlive() {
    const QString folder = m_dir->filePath("office");
    QVERIFY(QDir().mkpath(folder));
    // The script writes its own process id next to itself, ignores TERM, and loops forever.
    makeFile(folder + "/soffice",
             "#!/bin/sh\n"
             "echo $$ > \"$(dirname \"$0\")/pid\"\n"
             "trap '' TERM\n"
             "while :; do sleep 1; done\n",
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    makeFile(m_dir->filePath("letter.docx"), "PK not really", QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH is narrowed so that the soffice in the scratch folder is found first; the old value is
    // restored after the call.
    qputenv("PATH", QFile::encodeName(folder) + ":/usr/bin:/bin");

    WidgetInteraction interaction;
    QWidget window;
    window.show();
    int ticks = 0;
    QTimer ticker;
    // ticks counts timer firings every 20 ms while rtfFor runs; more than 5 shows that the event
    // loop kept turning.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // Escape once the stand-in runs, as a user who has waited long enough.
    QTimer escape;
    // Escape is sent only after the pid file exists, so the conversion has really started.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (QFile::exists(folder + "/pid"))
            QTest::keyClick(&window, Qt::Key_Escape);
    });
    escape.start(100);
    QString failure;
    try {
        OfficeTemplate::rtfFor(m_dir->filePath("letter.docx"), m_dir->filePath("cache"));
    } catch (const ScvError& error) {
        failure = error.description();
    }
    // Restored before any QCOMPARE, because a failing compare returns from the test and would
    // leave PATH changed.
    qputenv("PATH", path);
    QCOMPARE(failure, "The template " + m_dir->filePath("letter.docx") +
                          " could not be made RTF: The conversion to RTF was cancelled");
    QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    QFile pid(folder + "/pid");
    QVERIFY(pid.open(QIODevice::ReadOnly));
    // The pid file holds the script's process id, which gives its /proc stat file.
    const QString statPath = "/proc/" + pid.readAll().trimmed() + "/stat";
    // Gone, or ended and waiting to be reaped.
    const auto gone = [&statPath] {
        QFile stat(statPath);
        // A missing stat file means the process is gone, and ") Z " after the command name marks a
        // process that has ended but has not been reaped.
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    // QTRY_VERIFY retries for a while, which gives the ending processes time to go.
    QTRY_VERIFY(gone());
}

// A failure that leaves a window's handler is told once by the program's report, and the
// toolkit never sees it; a handler that ends well tells nothing.
void WidgetInteractionTest::eventBoundary() {
    // g_told is global, so it is cleared before use.
    g_told.clear();
    int runs = 0;
    QVERIFY(RunEvent([&] { ++runs; }, &tell));
    QCOMPARE(runs, 1);
    QVERIFY(g_told.isEmpty());
    // RunEvent returns false when the handler threw; the exception does not leave RunEvent, and
    // tell runs exactly once.
    QVERIFY(!RunEvent(
        [&] {
            ++runs;
            throw ScvError::noCurrentRecord();
        },
        &tell));
    QCOMPARE(runs, 2);
    // The report is "Error: ", then the description, then the error number.
    QCOMPARE(g_told, QStringList{QStringLiteral("Error: No current record. 3021")});
}

QTEST_MAIN(WidgetInteractionTest)
#include "tst_WidgetInteraction.moc"
