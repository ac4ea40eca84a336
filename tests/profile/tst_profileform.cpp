/*
 * Widget tests for the profile settings window. They check the twips layout of its controls,
 * loading a settings file into the fields and hot-key list, and adding, editing and removing hot
 * keys through the HKForm dialog. They also cover the save question on closing, the file choosers,
 * help, and damaged files, failed writes and a full disk. Each test builds a ProfileWindow, which
 * writes an optional settings file into a scratch directory before the form is made, so the form
 * loads it in its constructor. Most tests answer through the scripted seam; realChoosersStart and
 * fullDiskWithTheRealBoxes drive real modal dialogs through WidgetInteraction instead.
 */
#include "FileSizeLimit.h"
#include "Layout.h"
#include "ModalWidget.h"
#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "profile/gui/HKForm.h"
#include "profile/gui/ScrivanaProfileForm.h"
#include "shared/core/ScvError.h"
#include "shared/settings/Settings.h"
#include "shared/widgets/Twips.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cerrno>
#include <functional>

using namespace scv;
using namespace scv::profile;

namespace {

// Window title, also expected on the save question and on the success box.
const QString Title = QStringLiteral("Scrivana Profile");
const QString Question = QStringLiteral("Do you wish to save settings first?");

// A settings file of the given texts and hot-key block, geometry 1200, 900, 9600, 7200, -1, -1.
QByteArray settingsFile(const QString& name, const QString& hotKeys) {
    SettingsRecords records;
    records.texts = {name, QStringLiteral("Yours sincerely,\r\nJane Doe"), hotKeys,
                     QStringLiteral("/usr/bin/editor"), QStringLiteral("/letters/offer.tdf")};
    records.numbers = {1200, 900, 9600, 7200, -1, -1};
    return FormatSettingsRecords(records);
}

// Three hot-key entries joined by CRLF, whose keys show as Ctrl + A, Shift + Alt + 1 and Ctrl +
// Shift + Alt + Z.
const QString ThreeHotKeys =
    QStringLiteral("2A<referenced to>Kind regards\r\n51<referenced to>See "
                   "|||CODEQUOTE|||terms|||CODEQUOTE|||\r\n7Z<referenced to>zed");

// Finds a named child of the given type and aborts the whole run, naming it, when it is missing. A
// renamed or retyped control therefore fails plainly instead of dereferencing null.
template <typename T> T* control(QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The hot-key list's visible lines, top to bottom.
QStringList lines(QWidget& form) {
    QStringList result;
    auto* list = control<QListWidget>(form, "lbxHotKeys");
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// The row selected in the list's selection model, or -1 when none is selected, the same value
// HotKeyList::selected uses for no selection.
int selectedRow(QWidget& form) {
    const QModelIndexList rows =
        control<QListWidget>(form, "lbxHotKeys")->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

bool enabled(QWidget& form, const char* button) {
    return control<QPushButton>(form, button)->isEnabled();
}

void click(QWidget& form, const char* button) {
    QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
}

// Clicks the centre of the row. With twice, a double click follows at the same point, which the
// form treats as editing the row the first click selected.
void clickRow(QWidget& form, int row, bool twice = false) {
    auto* list = control<QListWidget>(form, "lbxHotKeys");
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A scripted answer to HKForm: act on the dialog, then press a button.
ScriptedInteraction::DialogScript hotKeyDialog(std::function<void(HKForm&)> act, const char* button,
                                               QStringList* seen = nullptr) {
    // seen receives the key data and text the dialog opened with, before act changes anything. The
    // dialog is shown so clicks reach it, and its result after the button press tells the caller
    // whether it was accepted.
    return [act, button, seen](QDialog& dialog) {
        // The static_cast assumes the dialog handed to the script is an HKForm.
        auto& form = static_cast<HKForm&>(dialog);
        if (seen)
            *seen << form.keydata << form.textdata;
        form.show();
        if (act)
            act(form);
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return form.result();
    };
}

// Makes the item whose text equals key current; the key must be one of the list's items.
void chooseKey(HKForm& form, const QString& key) {
    auto* list = form.findChild<QListWidget*>(QStringLiteral("lbxTheKey"));
    list->setCurrentItem(list->findItems(key, Qt::MatchExactly).constFirst());
}

// A scratch program directory, the seam and the settings window on them; the window reads
// settings (no file when null) as it is made.
template <typename Seam = ScriptedInteraction> class ProfileWindow {
public:
    // The form's initializer calls written(), which writes into dir. This works because dir is
    // declared, and so built, before form; the seam is built before both.
    explicit ProfileWindow(const QByteArray& settings = QByteArray()) : form(written(settings)) {}
    // Shows the window; returns whether it came on screen.
    bool show() {
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }

    // The three public members are in the order the tests unpack them with structured bindings, so
    // reordering them changes what each bound name means.
    Seam interaction;
    TestDir dir;
    ScrivanaProfileForm form;

private:
    // A null array writes nothing, so the form starts with no settings file. An empty but non-null
    // array would still write an empty file.
    QString written(const QByteArray& settings) {
        if (!settings.isNull())
            dir.write("settings.txt", settings);
        return dir.path();
    }
};

} // namespace

class ProfileFormTest : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void loadsTheSettings();
    void missingFileStartsEmpty();
    void addThenCancel();
    void addThenOk();
    void editAndDoubleClick();
    void removeFirstOfThree();
    void removeTheOnlyOne();
    void closing_data();
    void closing();
    void malformedHotKeyIsDroppedOnSave();
    void fileChooser_data();
    void fileChooser();
    void realChoosersStart_data();
    void realChoosersStart();
    void help();
    void damagedFile_data();
    void damagedFile();
    void failedWriteKeepsTheWindowOpen();
    void roundTrip_data();
    void roundTrip();
    void fullDiskOnExitIsNoSave();
    void fullDiskWithTheRealBoxes();
    void everyCharacterKept_data();
    void everyCharacterKept();
};

// Each row names a control, its caption and its rectangle in twips; the test converts the
// rectangle with TwipsRect before comparing pixels.
void ProfileFormTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("pushedRight"); // a field right of a label whose caption needs room
    QTest::newRow("Label1") << "Label1"
                            << "Name" << QRect(240, 120, 615, 255) << false;
    QTest::newRow("tbxName") << "tbxName"
                             << "" << QRect(960, 120, 6255, 285) << true;
    QTest::newRow("Label2") << "Label2"
                            << "Salutation (include your name)" << QRect(240, 600, 2895, 255)
                            << false;
    QTest::newRow("tbxSalutation") << "tbxSalutation"
                                   << "" << QRect(240, 840, 6975, 1095) << false;
    QTest::newRow("Label7") << "Label7"
                            << "Hot keys" << QRect(240, 2160, 1455, 255) << false;
    QTest::newRow("lbxHotKeys") << "lbxHotKeys"
                                << "" << QRect(240, 2400, 6972, 816) << false;
    QTest::newRow("cmdAdd") << "cmdAdd"
                            << "&Add" << QRect(240, 3360, 2175, 375) << false;
    QTest::newRow("cmdEdit") << "cmdEdit"
                             << "&Edit" << QRect(2640, 3360, 2175, 375) << false;
    QTest::newRow("cmdRemove") << "cmdRemove"
                               << "&Remove" << QRect(5040, 3360, 2175, 375) << false;
    QTest::newRow("Label3") << "Label3"
                            << "Editor filename" << QRect(240, 3960, 1455, 255) << false;
    QTest::newRow("tbxEditorFilename") << "tbxEditorFilename"
                                       << "" << QRect(1440, 3960, 4695, 285) << true;
    QTest::newRow("cmdGetFile") << "cmdGetFile"
                                << "&Get File" << QRect(6240, 3960, 975, 300) << false;
    QTest::newRow("Label4") << "Label4"
                            << "Default TDF" << QRect(240, 4440, 1095, 255) << false;
    QTest::newRow("tbxTDFFilename") << "tbxTDFFilename"
                                    << "" << QRect(1440, 4440, 4695, 285) << true;
    QTest::newRow("cmdGetTDF") << "cmdGetTDF"
                               << "&Get File" << QRect(6240, 4440, 975, 300) << false;
    QTest::newRow("lblVersion") << "lblVersion"
                                << "32-bit, version 1.1" << QRect(240, 5196, 2052, 216) << false;
    QTest::newRow("cmdHelp") << "cmdHelp"
                             << "&Help" << QRect(4200, 5160, 1452, 372) << false;
    QTest::newRow("cmdExit") << "cmdExit"
                             << "E&xit" << QRect(5760, 5160, 1452, 372) << false;
}

void ProfileFormTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(bool, pushedRight);
    ProfileWindow window;
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    QCOMPARE(form.objectName(), QStringLiteral("ScrivanaProfileForm"));
    QCOMPARE(form.windowTitle(), Title);
    // No maximize button, and a fixed size taken from the twips window size.
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.size(), TwipsRect(0, 0, 7380, 5712).size());
    QVERIFY(!form.windowIcon().isNull());

    QWidget* widget = form.findChild<QWidget*>(name);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), caption);
    const QRect expected = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    QCOMPARE(widget->y(), expected.y());
    if (pushedRight) {
        QVERIFY(widget->x() >= expected.x());
        QCOMPARE(widget->geometry().right(), expected.right());
    } else {
        QCOMPARE(widget->x(), expected.x());
    }
    // A label may be larger than its twips size but never smaller than its text needs, so no
    // caption is clipped.
    if (qobject_cast<QLabel*>(widget)) {
        QVERIFY(widget->width() >= widget->sizeHint().width());
        QVERIFY(widget->height() >= widget->sizeHint().height());
    }
    QVERIFY(form.rect().contains(widget->geometry()));
    // No named, visible direct child may overlap another in the area OccupiedRect reports for it;
    // unnamed children are skipped.
    for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != widget && other->isVisible() && !other->objectName().isEmpty())
            QVERIFY2(!OccupiedRect(other).intersects(OccupiedRect(widget)),
                     qPrintable(other->objectName()));
    }
    // The save button exists with its caption but stays hidden while the window is shown.
    QVERIFY(!control<QPushButton>(form, "cmdUpdate")->isVisible());
    QCOMPARE(control<QPushButton>(form, "cmdUpdate")->text(), QStringLiteral("&Save settings"));
    QVERIFY(interaction.boxes.isEmpty());
}

// Loading fills each field from its record, turns the salutation's CRLF into \n for the widget,
// selects the first hot key and enables Edit and Remove.
void ProfileFormTest::loadsTheSettings() {
    ProfileWindow window(
        settingsFile(QStringLiteral("Jane |||CODEQUOTE|||JD|||CODEQUOTE||| Doe"), ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    QCOMPARE(control<QLineEdit>(form, "tbxName")->text(), QStringLiteral("Jane \"JD\" Doe"));
    QCOMPARE(control<QPlainTextEdit>(form, "tbxSalutation")->toPlainText(),
             QStringLiteral("Yours sincerely,\nJane Doe"));
    QCOMPARE(lines(form), (QStringList{"Ctrl + A", "Shift + Alt + 1", "Ctrl + Shift + Alt + Z"}));
    QCOMPARE(form.hotKeys().at(1).Right, QStringLiteral("See \"terms\""));
    QCOMPARE(selectedRow(form), 0);
    QVERIFY(enabled(form, "cmdEdit"));
    QVERIFY(enabled(form, "cmdRemove"));
    QCOMPARE(control<QLineEdit>(form, "tbxEditorFilename")->text(),
             QStringLiteral("/usr/bin/editor"));
    QCOMPARE(control<QLineEdit>(form, "tbxTDFFilename")->text(),
             QStringLiteral("/letters/offer.tdf"));
    QVERIFY(interaction.boxes.isEmpty());
}

// With no settings file the fields and list are empty, Edit and Remove are disabled and no box
// appears. Merely opening the window creates no file.
void ProfileFormTest::missingFileStartsEmpty() {
    ProfileWindow window;
    auto& [interaction, dir, form] = window;
    QVERIFY(control<QLineEdit>(form, "tbxName")->text().isEmpty());
    QVERIFY(lines(form).isEmpty());
    QVERIFY(!enabled(form, "cmdEdit"));
    QVERIFY(!enabled(form, "cmdRemove"));
    QVERIFY(interaction.boxes.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("settings.txt")));
}

// While the dialog is open, the new entry already shows as "new hotkey" in row 3 and is selected.
// Cancelling removes it again, and the selection falls to the row above, 2, as with a removal.
void ProfileFormTest::addThenCancel() {
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    form.show();
    QStringList linesWhileOpen;
    QStringList seen;
    interaction.onDialog(hotKeyDialog(
        [&](HKForm& hk) {
            // Captured inside the dialog script, because after Cancel the placeholder line is
            // gone.
            linesWhileOpen = lines(window.form);
            QCOMPARE(selectedRow(window.form), 3);
            hk.findChild<QCheckBox*>(QStringLiteral("chkAlt"))->setChecked(true);
        },
        "cmdCancel", &seen));
    click(form, "cmdAdd");
    // A new entry opens the dialog with key data "0A" and empty text.
    QCOMPARE(seen, (QStringList{"0A", ""}));
    QCOMPARE(linesWhileOpen.value(3), QStringLiteral("new hotkey"));
    QCOMPARE(lines(form), (QStringList{"Ctrl + A", "Shift + Alt + 1", "Ctrl + Shift + Alt + Z"}));
    QCOMPARE(form.hotKeys().count(), 3);
    QCOMPARE(selectedRow(form), 2);
    QCOMPARE(form.hotKeys().selected(), 2);
    QVERIFY(enabled(form, "cmdEdit"));
    QVERIFY(interaction.unexpected.isEmpty());
}

// Starting with no file, Ctrl with key K becomes key data "2K", and the typed quotes are kept as
// typed.
void ProfileFormTest::addThenOk() {
    ProfileWindow window;
    auto& [interaction, dir, form] = window;
    form.show();
    interaction.onDialog(hotKeyDialog(
        [](HKForm& hk) {
            hk.findChild<QCheckBox*>(QStringLiteral("chkControl"))->setChecked(true);
            chooseKey(hk, QStringLiteral("K"));
            QTest::keyClicks(hk.findChild<QPlainTextEdit*>(QStringLiteral("tbxTextdata")),
                             QStringLiteral("Kind \"regards\""));
        },
        "cmdOk"));
    click(form, "cmdAdd");
    QCOMPARE(lines(form), QStringList{"Ctrl + K"});
    QCOMPARE(form.hotKeys().at(0), (Pair{"2K", "Kind \"regards\""}));
    QCOMPARE(selectedRow(form), 0);
    QVERIFY(enabled(form, "cmdEdit"));
    QVERIFY(enabled(form, "cmdRemove"));
    QVERIFY(interaction.unexpected.isEmpty());
}

void ProfileFormTest::editAndDoubleClick() {
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());

    // Cancel changes nothing.
    interaction.onDialog(
        hotKeyDialog([](HKForm& hk) { chooseKey(hk, QStringLiteral("9")); }, "cmdCancel"));
    click(form, "cmdEdit");
    QCOMPARE(form.hotKeys().at(0), (Pair{"2A", "Kind regards"}));
    QCOMPARE(lines(form).value(0), QStringLiteral("Ctrl + A"));

    // A double click edits the entry it selects.
    QStringList seen;
    interaction.onDialog(hotKeyDialog(
        [](HKForm& hk) {
            hk.findChild<QCheckBox*>(QStringLiteral("chkShift"))->setChecked(false);
            hk.findChild<QPlainTextEdit*>(QStringLiteral("tbxTextdata"))
                ->setPlainText(QStringLiteral("Terms"));
        },
        "cmdOk", &seen));
    // Row 1 holds "51". Clearing Shift leaves only Alt, so the modifier digit drops from 5 to 4
    // and the line reads Alt + 1.
    clickRow(form, 1, true);
    QCOMPARE(seen, (QStringList{"51", "See \"terms\""}));
    QCOMPARE(form.hotKeys().at(1), (Pair{"41", "Terms"}));
    QCOMPARE(lines(form), (QStringList{"Ctrl + A", "Alt + 1", "Ctrl + Shift + Alt + Z"}));
    QVERIFY(interaction.unexpected.isEmpty());
}

// Removing the first entry leaves nothing selected, which disables Edit and Remove until a row is
// clicked. Removing the last of two entries then selects the one above.
void ProfileFormTest::removeFirstOfThree() {
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    click(form, "cmdRemove");
    QCOMPARE(lines(form), (QStringList{"Shift + Alt + 1", "Ctrl + Shift + Alt + Z"}));
    QCOMPARE(form.hotKeys().at(0).Left, QStringLiteral("51"));
    QCOMPARE(selectedRow(form), -1);
    QVERIFY(!enabled(form, "cmdEdit"));
    QVERIFY(!enabled(form, "cmdRemove"));
    // Selecting an entry enables them again.
    clickRow(form, 1);
    QCOMPARE(form.hotKeys().selected(), 1);
    QVERIFY(enabled(form, "cmdEdit"));
    QVERIFY(enabled(form, "cmdRemove"));
    click(form, "cmdRemove");
    QCOMPARE(lines(form), QStringList{"Shift + Alt + 1"});
    QCOMPARE(selectedRow(form), 0);
}

// Removing the only entry and saving writes an empty hot-key record, the third text record.
void ProfileFormTest::removeTheOnlyOne() {
    ProfileWindow window(settingsFile("Jane", "2A<referenced to>Kind regards"));
    auto& [interaction, dir, form] = window;
    form.show();
    click(form, "cmdRemove");
    QVERIFY(lines(form).isEmpty());
    QCOMPARE(form.hotKeys().count(), 0);
    QVERIFY(!enabled(form, "cmdEdit"));
    QVERIFY(!enabled(form, "cmdRemove"));
    interaction.answer(MessageResult::Yes);
    QVERIFY(form.close());
    QCOMPARE(ParseSettingsRecords(dir.read("settings.txt")).texts[2], QString());
}

// Closing the window and pressing Exit must behave alike: Cancel keeps the window and the file, No
// closes without writing, and Yes writes and confirms.
void ProfileFormTest::closing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("byExitButton");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << int(MessageResult::Cancel) << false << false << false;
    QTest::newRow("no") << int(MessageResult::No) << false << true << false;
    QTest::newRow("yes") << int(MessageResult::Yes) << false << true << true;
    QTest::newRow("exit, cancel") << int(MessageResult::Cancel) << true << false << false;
    QTest::newRow("exit, no") << int(MessageResult::No) << true << true << false;
    QTest::newRow("exit, yes") << int(MessageResult::Yes) << true << true << true;
}

void ProfileFormTest::closing() {
    QFETCH(int, answer);
    QFETCH(bool, byExitButton);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    const QByteArray original = settingsFile("Jane", ThreeHotKeys);
    ProfileWindow window(original);
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    auto* name = control<QLineEdit>(form, "tbxName");
    name->clear();
    QTest::keyClicks(name, "Joan");

    interaction.answer(MessageResult(answer));
    if (byExitButton)
        click(form, "cmdExit");
    else
        form.close();
    // Visibility shows whether the close went through.
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(interaction.boxes.value(0).text, Question);
    QCOMPARE(interaction.boxes.value(0).title, Title);
    QCOMPARE(interaction.boxes.value(0).icon, MessageIcon::Question);
    QCOMPARE(interaction.boxes.value(0).buttons, MessageButtons::YesNoCancel);
    if (written) {
        QCOMPARE(interaction.boxes.size(), 2);
        QCOMPARE(interaction.boxes[1].text, QStringLiteral("Settings saved."));
        QCOMPARE(interaction.boxes[1].title, Title);
        QCOMPARE(interaction.boxes[1].icon, MessageIcon::Information);
        QCOMPARE(interaction.boxes[1].buttons, MessageButtons::Ok);
        // The saved file must equal, byte for byte, a freshly formatted file with the new name, so
        // every other record and the geometry come through unchanged.
        QCOMPARE(dir.read("settings.txt"), settingsFile("Joan", ThreeHotKeys));
    } else {
        QCOMPARE(interaction.boxes.size(), 1);
        QCOMPARE(dir.read("settings.txt"), original);
    }
    QVERIFY(interaction.unexpected.isEmpty());
}

// A line without the separator in the hot-key block is reported when the window loads and is not
// listed; saving then writes only the two good entries.
void ProfileFormTest::malformedHotKeyIsDroppedOnSave() {
    ProfileWindow window(settingsFile("Jane", "2A<referenced to>x\r\njunk\r\n51<referenced to>y"));
    auto& [interaction, dir, form] = window;
    QCOMPARE(interaction.boxTexts(), QStringList{"Error loading hotkey entry"});
    QCOMPARE(lines(form), (QStringList{"Ctrl + A", "Shift + Alt + 1"}));
    interaction.answer(MessageResult::Yes);
    QVERIFY(form.close());
    QCOMPARE(dir.read("settings.txt"),
             settingsFile("Jane", "2A<referenced to>x\r\n51<referenced to>y"));
}

// The request itself and the working directory are the core's (tst_profilecore); here each
// button reaches its chooser with its box's text and puts a choice into that box.
void ProfileFormTest::fileChooser_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("preset"); // the box's text before the click
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<QString>("result");
    const QString editorTitle = QStringLiteral("Select a text editor that supports RTF");
    const QString tdfTitle = QStringLiteral("Select the default TDF File");
    // Cancelling leaves the box's text as it was. A choice replaces it, even when the box was
    // empty.
    QTest::newRow("editor cancelled") << "cmdGetFile"
                                      << "tbxEditorFilename"
                                      << "/usr/bin/editor" << editorTitle << ""
                                      << "/usr/bin/editor";
    QTest::newRow("editor chosen") << "cmdGetFile"
                                   << "tbxEditorFilename"
                                   << "/usr/bin/editor" << editorTitle << "/opt/writer/writer.exe"
                                   << "/opt/writer/writer.exe";
    QTest::newRow("editor without preset") << "cmdGetFile"
                                           << "tbxEditorFilename"
                                           << "" << editorTitle << "/usr/bin/lowriter"
                                           << "/usr/bin/lowriter";
    QTest::newRow("tdf cancelled") << "cmdGetTDF"
                                   << "tbxTDFFilename"
                                   << "/letters/offer.tdf" << tdfTitle << ""
                                   << "/letters/offer.tdf";
    QTest::newRow("tdf chosen") << "cmdGetTDF"
                                << "tbxTDFFilename"
                                << "/letters/offer.tdf" << tdfTitle << "/letters/quote.tdf"
                                << "/letters/quote.tdf";
    QTest::newRow("tdf without preset") << "cmdGetTDF"
                                        << "tbxTDFFilename"
                                        << "" << tdfTitle << ""
                                        << "";
}

void ProfileFormTest::fileChooser() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, preset);
    QFETCH(QString, title);
    QFETCH(QString, chosen);
    QFETCH(QString, result);
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    auto* text = control<QLineEdit>(form, qPrintable(box));
    text->setText(preset);
    if (chosen.isEmpty())
        interaction.cancelFileDialog();
    else
        interaction.chooseFileName(chosen);
    // The button passes the box's current text as the dialog's file name and writes the choice, if
    // any, back into that same box.
    click(form, qPrintable(button));

    QCOMPARE(interaction.fileDialogs.size(), 1);
    QCOMPARE(interaction.fileDialogs[0].request.title, title);
    QCOMPARE(interaction.fileDialogs[0].request.fileName, preset);
    QCOMPARE(text->text(), result);
    QVERIFY(interaction.boxes.isEmpty());
    QVERIFY(interaction.unexpected.isEmpty());
}

// With real dialogs, the editor chooser must open in /usr/bin and list only runnable files, while
// the template chooser opens in the program directory.
void ProfileFormTest::realChoosersStart_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("startsIn"); // "<program>": the program directory
    QTest::addColumn<bool>("executablesOnly");
    QTest::newRow("word processor") << "cmdGetFile"
                                    << "tbxEditorFilename"
                                    << "/usr/bin" << true;
    QTest::newRow("form") << "cmdGetTDF"
                          << "tbxTDFFilename"
                          << "<program>" << false;
}

void ProfileFormTest::realChoosersStart() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, startsIn);
    QFETCH(bool, executablesOnly);
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [scripted, dir, form] = window;
    if (startsIn == QLatin1String("<program>"))
        startsIn = QDir::cleanPath(dir.path());
    // With the box empty, the start directory cannot come from a current file name.
    control<QLineEdit>(form, qPrintable(box))->clear();
    WidgetInteraction real;

    // A dialog elsewhere first: the chooser must not start where that one was.
    QTemporaryDir elsewhere;
    // Rejects the first real file dialog at once, after it has opened in another directory, so a
    // chooser that reused the last dialog's directory would show up.
    const ModalWatch elsewhereDialog = onNextModal<QFileDialog>([](QFileDialog* dialog) {
        if (dialog)
            dialog->reject();
    });
    FileDialogRequest before;
    before.initialDir = elsewhere.path();
    before.cancelError = false;
    real.openFileName(before);

    QString directory;
    QStringList notRunnable;
    int files = 0;
    // Records where the chooser opened and, for the programs' list, which listed files are not
    // executable. It always rejects, so nothing is chosen.
    const ModalWatch chooser = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        directory = dialog->directory().absolutePath();
        // Only the programs' list is read; the forms' folder may list nothing to wait for.
        if (!executablesOnly) {
            dialog->reject();
            return;
        }
        auto* view = dialog->findChild<QTreeView*>();
        // The file system model fills its rows after the dialog opens. The test waits up to ten
        // seconds for the first row, then 200 ms more before reading the rows, and rejects without
        // counting if none appear.
        if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; },
                             10000)) {
            dialog->reject();
            return;
        }
        QTest::qWait(200);
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QFileInfo info(directory + QLatin1Char('/') +
                                 view->model()->index(row, 0, root).data().toString());
            // Directories are skipped; every other entry must be executable.
            if (info.isDir())
                continue;
            ++files;
            if (!info.isExecutable())
                notRunnable << info.fileName();
        }
        dialog->reject();
    });
    click(form, qPrintable(button));
    QCOMPARE(directory, startsIn);
    if (executablesOnly) {
        // At least one file must be listed, or an empty view would pass the executable check with
        // nothing checked.
        QVERIFY(files > 0);
        QCOMPARE(notRunnable, QStringList());
    }
    QVERIFY(scripted.boxes.isEmpty());
}

// Help opens the contents of SCVPROF.html in the program directory, with no keyword.
void ProfileFormTest::help() {
    ProfileWindow window;
    auto& [interaction, dir, form] = window;
    click(form, "cmdHelp");
    QCOMPARE(interaction.helpRequests.size(), 1);
    QCOMPARE(interaction.helpRequests[0].helpFile, dir.filePath("SCVPROF.html"));
    QCOMPARE(interaction.helpRequests[0].command, HelpCommand::Contents);
    QVERIFY(interaction.helpRequests[0].keyword.isEmpty());
}

// No must keep the damaged file byte for byte; Yes replaces it with the window's contents.
void ProfileFormTest::damagedFile_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no keeps the damaged file") << int(MessageResult::No);
    QTest::newRow("yes replaces it") << int(MessageResult::Yes);
}

void ProfileFormTest::damagedFile() {
    QFETCH(int, answer);
    const QByteArray damaged("\"Jane Doe\"\r\n\"Yours sincerely,\r\nJane Doe\r\n");
    ProfileWindow window(damaged);
    auto& [interaction, dir, form] = window;
    // The damaged file makes exactly one Stop box appear while the window is being built, and
    // nothing from the file is shown.
    QCOMPARE(interaction.boxes.size(), 1);
    QCOMPARE(interaction.boxes[0].title, QStringLiteral("Error!"));
    QCOMPARE(interaction.boxes[0].icon, MessageIcon::Stop);
    QVERIFY(interaction.boxes[0].text.startsWith(QStringLiteral("Error loading settings: ")));
    QVERIFY(interaction.boxes[0].text.contains(QStringLiteral("damaged")));
    QVERIFY(control<QLineEdit>(form, "tbxName")->text().isEmpty());
    QVERIFY(control<QPlainTextEdit>(form, "tbxSalutation")->toPlainText().isEmpty());
    QVERIFY(lines(form).isEmpty());
    QVERIFY(!enabled(form, "cmdEdit"));

    // The new name shows whether Yes wrote the window's contents.
    control<QLineEdit>(form, "tbxName")->setText(QStringLiteral("Joan"));
    interaction.answer(MessageResult(answer));
    QVERIFY(form.close());
    if (MessageResult(answer) == MessageResult::No) {
        QCOMPARE(dir.read("settings.txt"), damaged);
    } else {
        UserSettings read;
        ReadSettings(dir.filePath("settings.txt"), read);
        QCOMPARE(read.Name, QStringLiteral("Joan"));
        // The damaged file gave no geometry, so all six numbers are written as -1.
        QCOMPARE(read.Geometry, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    }
}

// A directory at the settings path makes the write fail. The close is refused, the error box says
// the settings were not saved, and the fields keep their contents.
void ProfileFormTest::failedWriteKeepsTheWindowOpen() {
    ProfileWindow window(settingsFile("Jane", ThreeHotKeys));
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    // Something else now stands where the file must go.
    QVERIFY(QFile::remove(dir.filePath("settings.txt")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.txt")));

    interaction.answer(MessageResult::Yes);
    // close() returns false because the close is refused.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(interaction.boxes.size(), 2);
    QCOMPARE(interaction.boxes[1].title, QStringLiteral("Error!"));
    QVERIFY(interaction.boxes[1].text.startsWith(QStringLiteral("Error saving settings: ")));
    QVERIFY(interaction.boxes[1].text.contains(QStringLiteral("not saved")));
    QCOMPARE(control<QLineEdit>(form, "tbxName")->text(), QStringLiteral("Jane"));

    // Once the way is clear again, saving works.
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("settings.txt")));
    interaction.answer(MessageResult::Yes);
    QVERIFY(form.close());
    QCOMPARE(interaction.boxes.last().text, QStringLiteral("Settings saved."));
    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Name, QStringLiteral("Jane"));
    QCOMPARE(read.Geometry, (std::array<int, 6>{1200, 900, 9600, 7200, -1, -1}));
}

// The window's texts are saved while the geometry on disk wins: if another program rewrote it
// after the window loaded, the newer numbers are kept.
void ProfileFormTest::roundTrip_data() {
    QTest::addColumn<bool>("geometryChangedMeanwhile");
    QTest::newRow("geometry as read") << false;
    QTest::newRow("geometry changed on disk meanwhile") << true;
}

void ProfileFormTest::roundTrip() {
    QFETCH(bool, geometryChangedMeanwhile);
    ProfileWindow window(settingsFile("Jane", "2A<referenced to>Kind regards"));
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());

    auto* name = control<QLineEdit>(form, "tbxName");
    name->clear();
    QTest::keyClicks(name, "Joan \"JJ\" Smith");
    auto* salutation = control<QPlainTextEdit>(form, "tbxSalutation");
    salutation->clear();
    QTest::keyClicks(salutation, "Best wishes,");
    QTest::keyClick(salutation, Qt::Key_Return);
    QTest::keyClicks(salutation, "Joan");
    // Alt and Shift with key 1 make key data 51. The text contains the separator itself and must
    // come back whole as the second entry's text.
    interaction.onDialog(hotKeyDialog(
        [](HKForm& hk) {
            hk.findChild<QCheckBox*>(QStringLiteral("chkAlt"))->setChecked(true);
            hk.findChild<QCheckBox*>(QStringLiteral("chkShift"))->setChecked(true);
            chooseKey(hk, QStringLiteral("1"));
            QTest::keyClicks(hk.findChild<QPlainTextEdit*>(QStringLiteral("tbxTextdata")),
                             QStringLiteral("See \"terms\" <referenced to> below"));
        },
        "cmdOk"));
    click(form, "cmdAdd");
    // Sets the file name the scripted dialog returns to the editor chooser.
    interaction.chooseFileName(QStringLiteral("/opt/writer/writer.exe"));
    click(form, "cmdGetFile");

    // The geometry the file should end with: as loaded, or the numbers the other program wrote.
    std::array<int, 6> geometry{1200, 900, 9600, 7200, -1, -1};
    if (geometryChangedMeanwhile) {
        // The fill-in program closes and writes its window geometry while the tool is open.
        UserSettings fill;
        ReadSettings(dir.filePath("settings.txt"), fill);
        geometry = {300, 200, 10000, 8000, 4000, 3000};
        fill.Geometry = geometry;
        WriteSettingsGeometry(dir.filePath("settings.txt"), fill);
    }
    interaction.answer(MessageResult::Yes);
    QVERIFY(form.close());

    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Name, QStringLiteral("Joan \"JJ\" Smith"));
    QCOMPARE(read.Salutation, QStringLiteral("Best wishes,\r\nJoan"));
    QCOMPARE(read.HotKeys.Pairs,
             (QList<Pair>{{"2A", "Kind regards"}, {"51", "See \"terms\" <referenced to> below"}}));
    QCOMPARE(read.EditorFilename, QStringLiteral("/opt/writer/writer.exe"));
    QCOMPARE(read.TDFFilename, QStringLiteral("/letters/offer.tdf"));
    QCOMPARE(read.Geometry, geometry);
    // Exactly two boxes: the save question and the success message.
    QCOMPARE(interaction.boxTexts(), (QStringList{Question, "Settings saved."}));
    QVERIFY(interaction.unexpected.isEmpty());
}

// Yes to the save question with room for only 40 bytes makes the write fail with EFBIG. The error
// names the path, the system message and the access error number. The file keeps its old bytes,
// and the window stays open with the edited name.
void ProfileFormTest::fullDiskOnExitIsNoSave() {
    const QByteArray original = settingsFile("Jane", ThreeHotKeys);
    ProfileWindow window(original);
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    auto* name = control<QLineEdit>(form, "tbxName");
    name->clear();
    QTest::keyClicks(name, "Joan");

    interaction.answer(MessageResult::Yes);
    {
        // Room for the first record only, as on a nearly full disk.
        FileSizeLimit full(40);
        click(form, "cmdExit");
    }
    QVERIFY(form.isVisible());
    QCOMPARE(interaction.boxes.size(), 2);
    QCOMPARE(interaction.boxes[1].title, QStringLiteral("Error!"));
    QCOMPARE(interaction.boxes[1].text,
             "Error saving settings: Cannot write " + dir.filePath("settings.txt") + ": " +
                 qt_error_string(EFBIG) + ": " + QString::number(ErrorNumber::PathFileAccess) +
                 "\n\nThe settings were not saved; the window stays open.");
    QVERIFY(!interaction.boxTexts().contains(QStringLiteral("Settings saved.")));
    QCOMPARE(dir.read("settings.txt"), original);
    // Only settings.txt may remain, hidden files included, so a failed write leaves no partial or
    // temporary file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.txt"});
    QCOMPARE(name->text(), QStringLiteral("Joan"));
}

// The same full-disk failure with the real message boxes, answered by a timer, to check that the
// real boxes show the same question and error.
void ProfileFormTest::fullDiskWithTheRealBoxes() {
    const QByteArray original = settingsFile("Jane", ThreeHotKeys);
    ProfileWindow<WidgetInteraction> window(original);
    auto& [real, dir, form] = window;
    QVERIFY(window.show());
    QTest::keyClicks(control<QLineEdit>(form, "tbxName"), " Doe");

    // Answers each box as it opens: Yes to the question, OK to anything else.
    QStringList seen;
    // Remembers the box last clicked, so a box that is still closing is not clicked twice;
    // QPointer turns null once that box is deleted.
    QPointer<QMessageBox> answered;
    QTimer answerer;
    answerer.setInterval(20);
    // Polls every 20 ms for the active modal message box. The form is the connection's context, so
    // the connection ends with the form.
    connect(&answerer, &QTimer::timeout, &form, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        seen << box->text();
        QAbstractButton* button = box->button(QMessageBox::Yes);
        // The question has a Yes button; any other box gets OK.
        QTest::mouseClick(button ? button : box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answerer.start();
    {
        FileSizeLimit full(40);
        click(form, "cmdExit");
    }
    // Stopped before the assertions, so no later box is answered.
    answerer.stop();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0], Question);
    QVERIFY2(seen[1].startsWith("Error saving settings: Cannot write " +
                                dir.filePath("settings.txt") + ": " + qt_error_string(EFBIG)),
             qPrintable(seen[1]));
    QVERIFY(form.isVisible());
    QCOMPARE(dir.read("settings.txt"), original);
}

// Characters other than CRLF must pass through load and save unchanged. No-break spaces, line and
// paragraph separators and a lone CR are not turned into line breaks, and a no-break space typed
// into the box is stored as typed.
void ProfileFormTest::everyCharacterKept_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("typed"); // typed over the salutation; "" leaves it untouched
    QTest::addColumn<QString>("saved");
    const QString nbsp(QChar(0x00a0));
    const QString lineSeparator(QChar::LineSeparator);
    const QString paragraphSeparator(QChar::ParagraphSeparator);
    QTest::newRow("no-break spaces") << "Jane" + nbsp + "Doe"
                                     << "Yours" + nbsp + "sincerely,\r\nJane" + nbsp + "Doe"
                                     << ""
                                     << "Yours" + nbsp + "sincerely,\r\nJane" + nbsp + "Doe";
    QTest::newRow("line separator") << "Jane"
                                    << "Yours," + lineSeparator + "Jane"
                                    << ""
                                    << "Yours," + lineSeparator + "Jane";
    QTest::newRow("paragraph separator") << "Jane"
                                         << "Yours," + paragraphSeparator + "Jane"
                                         << ""
                                         << "Yours," + paragraphSeparator + "Jane";
    QTest::newRow("lone CR") << "Jane"
                             << "Yours,\rJane"
                             << ""
                             << "Yours,\rJane";
    QTest::newRow("no-break space typed") << "Jane"
                                          << "old"
                                          << "Dear" + nbsp + "Sir"
                                          << "Dear" + nbsp + "Sir";
}

void ProfileFormTest::everyCharacterKept() {
    QFETCH(QString, name);
    QFETCH(QString, salutation);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // The hot-key text also carries a no-break space, which the saved block must keep.
    const QString hotKeys = "2A<referenced to>Kind" + QString(QChar(0x00a0)) + "regards";
    SettingsRecords records;
    records.texts = {name, salutation, hotKeys, QStringLiteral("/usr/bin/editor"), QString()};
    ProfileWindow window(FormatSettingsRecords(records));
    auto& [interaction, dir, form] = window;
    QVERIFY(window.show());
    // Selecting all and typing replaces the salutation through keyboard input instead of
    // setPlainText.
    if (!typed.isEmpty()) {
        auto* box = control<QPlainTextEdit>(form, "tbxSalutation");
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    interaction.answer(MessageResult::Yes);
    QVERIFY(form.close());
    QCOMPARE(interaction.boxTexts(), (QStringList{Question, "Settings saved."}));
    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Name, name);
    QCOMPARE(read.Salutation, saved);
    QCOMPARE(read.HotKeyBlock, hotKeys);
}

// Runs with a full QApplication, since the tests create widgets.
QTEST_MAIN(ProfileFormTest)
#include "tst_profileform.moc"
