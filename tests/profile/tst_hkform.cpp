#include "Layout.h"
#include "ScriptedInteraction.h"
#include "profile/gui/HKForm.h"
#include "shared/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace scv;
using namespace scv::profile;

namespace {

QListWidget* keyList(HKForm& form) {
    return form.findChild<QListWidget*>("lbxTheKey");
}

QString selectedKey(HKForm& form) {
    const QList<QListWidgetItem*> items = keyList(form)->selectedItems();
    return items.isEmpty() ? QString() : items.constFirst()->text();
}

void click(HKForm& form, const char* button) {
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
}

void tick(HKForm& form, const char* box, bool ticked) {
    QCheckBox* check = form.findChild<QCheckBox*>(box);
    if (check->isChecked() != ticked)
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(check->isChecked(), ticked);
}

void selectKey(HKForm& form, const QString& key) {
    QListWidget* list = keyList(form);
    QListWidgetItem* item = list->findItems(key, Qt::MatchExactly).constFirst();
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(selectedKey(form), key);
}

} // namespace

class HKFormTest : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void keyListIsSorted();
    void opening_data();
    void opening();
    void okGivesTheCombination_data();
    void okGivesTheCombination();
    void cancelEmptiesKeydata();
    void escapeIsACancel();
    void lineBreakIsRefused();
    void keyOutsideTheListMustBeChosen();
    void everyCharacterKept_data();
    void everyCharacterKept();
};

void HKFormTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Label2") << "Label2"
                            << "hotkey" << QRect(120, 120, 1215, 255);
    QTest::newRow("chkControl") << "chkControl"
                                << "Control" << QRect(360, 360, 975, 255);
    QTest::newRow("chkAlt") << "chkAlt"
                            << "Alt" << QRect(360, 720, 975, 255);
    QTest::newRow("chkShift") << "chkShift"
                              << "Shift" << QRect(360, 1080, 855, 195);
    QTest::newRow("Label3") << "Label3"
                            << "+" << QRect(1800, 360, 135, 375);
    QTest::newRow("lbxTheKey") << "lbxTheKey"
                               << "" << QRect(2640, 360, 2412, 816);
    QTest::newRow("Label1") << "Label1"
                            << "Hotkey text" << QRect(120, 1440, 3615, 255);
    QTest::newRow("tbxTextdata") << "tbxTextdata"
                                 << "" << QRect(120, 1680, 4935, 615);
    QTest::newRow("cmdOk") << "cmdOk"
                           << "&Ok" << QRect(120, 2520, 2412, 372);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QRect(2640, 2520, 2412, 372);
}

void HKFormTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    HKForm form(QStringLiteral("0A"), QString());
    QCOMPARE(form.windowTitle(), QStringLiteral("Hot Keys"));
    QCOMPARE(form.size(), TwipsRect(0, 0, 5160, 3048).size());
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));

    QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    const QRect expected = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    QCOMPARE(control->pos(), expected.topLeft());
    // A caption the font cannot show in the given size widens its control; nothing shrinks.
    QVERIFY(control->width() >= expected.width());
    QVERIFY(control->height() >= expected.height());
    if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)) {
        QVERIFY(control->width() >= control->sizeHint().width());
        QVERIFY(control->height() >= control->sizeHint().height());
    }
    QVERIFY(form.rect().contains(control->geometry()));
    for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != control && !other->objectName().isEmpty())
            QVERIFY2(!OccupiedRect(other).intersects(OccupiedRect(control)),
                     qPrintable(other->objectName()));
    }
}

void HKFormTest::keyListIsSorted() {
    HKForm form(QStringLiteral("0A"), QString());
    QStringList shown;
    for (int i = 0; i < keyList(form)->count(); ++i)
        shown << keyList(form)->item(i)->text();
    QStringList expected;
    for (char c = '0'; c <= '9'; ++c)
        expected << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        expected << QString(QLatin1Char(c));
    QCOMPARE(shown, expected);
}

void HKFormTest::opening_data() {
    QTest::addColumn<QString>("keydata");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("key");
    QTest::newRow("5Q") << "5Q" << false << true << true << "Q";
    QTest::newRow("2A") << "2A" << true << false << false << "A";
    QTest::newRow("7Z") << "7Z" << true << true << true << "Z";
    QTest::newRow("09") << "09" << false << false << false << "9";
    QTest::newRow("hand-edited letter first") << "XB" << false << false << false << "B";
    QTest::newRow("hand-edited too short") << "2" << false << false << false << "";
}

void HKFormTest::opening() {
    QFETCH(QString, keydata);
    QFETCH(bool, control);
    QFETCH(bool, alt);
    QFETCH(bool, shift);
    QFETCH(QString, key);
    HKForm form(keydata, QStringLiteral("Kind \"regards\"\r\nJane"));
    QCOMPARE(form.findChild<QCheckBox*>("chkControl")->isChecked(), control);
    QCOMPARE(form.findChild<QCheckBox*>("chkAlt")->isChecked(), alt);
    QCOMPARE(form.findChild<QCheckBox*>("chkShift")->isChecked(), shift);
    QCOMPARE(selectedKey(form), key);
    QCOMPARE(form.findChild<QPlainTextEdit*>("tbxTextdata")->toPlainText(),
             QStringLiteral("Kind \"regards\"\nJane"));
}

void HKFormTest::okGivesTheCombination_data() {
    QTest::addColumn<QString>("keydata");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("text");
    // Empty key: leave the selection as opened.
    QTest::newRow("5Q at once") << "5Q" << false << true << true << ""
                                << ""
                                << "5Q"
                                << "old";
    QTest::newRow("no box, 7") << "5Q" << false << false << false << "7"
                               << ""
                               << "07"
                               << "old";
    QTest::newRow("ctrl A typed") << "0A" << true << false << false << "A"
                                  << " and \"more\""
                                  << "2A"
                                  << "old and \"more\"";
    QTest::newRow("all, Z") << "0A" << true << true << true << "Z"
                            << ""
                            << "7Z"
                            << "old";
    QTest::newRow("shift 1") << "7Z" << false << false << true << "1"
                             << ""
                             << "11"
                             << "old";
}

void HKFormTest::okGivesTheCombination() {
    QFETCH(QString, keydata);
    QFETCH(bool, control);
    QFETCH(bool, alt);
    QFETCH(bool, shift);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, text);
    ScriptedInteraction interaction;
    HKForm form(keydata, QStringLiteral("old"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tick(form, "chkControl", control);
    tick(form, "chkAlt", alt);
    tick(form, "chkShift", shift);
    if (!key.isEmpty())
        selectKey(form, key);
    auto* box = form.findChild<QPlainTextEdit*>("tbxTextdata");
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, typed);
    click(form, "cmdOk");
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.keydata, result);
    QCOMPARE(form.textdata, text);
    QVERIFY(interaction.boxes.isEmpty());
}

void HKFormTest::cancelEmptiesKeydata() {
    HKForm form(QStringLiteral("5Q"), QStringLiteral("kept"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tick(form, "chkControl", true);
    selectKey(form, "3");
    QTest::keyClicks(form.findChild<QPlainTextEdit*>("tbxTextdata"), "changed");
    click(form, "cmdCancel");
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(form.keydata.isEmpty());
    QCOMPARE(form.textdata, QStringLiteral("kept"));
}

void HKFormTest::escapeIsACancel() {
    HKForm form(QStringLiteral("2A"), QStringLiteral("kept"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(form.findChild<QListWidget*>("lbxTheKey"), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(form.keydata.isEmpty());
    QCOMPARE(form.textdata, QStringLiteral("kept"));
}

void HKFormTest::lineBreakIsRefused() {
    ScriptedInteraction interaction;
    HKForm form(QStringLiteral("2A"), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QPlainTextEdit*>("tbxTextdata");
    QTest::keyClicks(box, "Kind regards,");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "Jane");
    click(form, "cmdOk");

    QCOMPARE(interaction.boxes.size(), 1);
    QCOMPARE(interaction.boxes[0].title, QStringLiteral("Hot Keys"));
    QVERIFY(interaction.boxes[0].text.contains(QStringLiteral("line break")));
    QVERIFY(form.isVisible());
    QCOMPARE(form.keydata, QStringLiteral("2A"));
    QVERIFY(form.textdata.isEmpty());

    // Once the text is on one line the dialog takes it.
    box->setPlainText(QStringLiteral("Kind regards, Jane"));
    click(form, "cmdOk");
    QVERIFY(!form.isVisible());
    QCOMPARE(form.keydata, QStringLiteral("2A"));
    QCOMPARE(form.textdata, QStringLiteral("Kind regards, Jane"));
    QCOMPARE(interaction.boxes.size(), 1);
}

void HKFormTest::keyOutsideTheListMustBeChosen() {
    ScriptedInteraction interaction;
    HKForm form(QStringLiteral("2a"), QStringLiteral("x"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(selectedKey(form), QString());
    click(form, "cmdOk");
    QCOMPARE(interaction.boxes.size(), 1);
    QCOMPARE(interaction.boxes[0].title, QStringLiteral("Hot Keys"));
    QVERIFY(form.isVisible());
    selectKey(form, "A");
    click(form, "cmdOk");
    QVERIFY(!form.isVisible());
    QCOMPARE(form.keydata, QStringLiteral("2A"));
}

void HKFormTest::everyCharacterKept_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString nbsp(QChar(0x00a0));
    const QString lineSeparator(QChar::LineSeparator);
    QTest::newRow("no-break space, untouched") << "Kind" + nbsp + "regards"
                                               << ""
                                               << "Kind" + nbsp + "regards";
    QTest::newRow("line separator, untouched") << "Kind" + lineSeparator + "regards"
                                               << ""
                                               << "Kind" + lineSeparator + "regards";
    QTest::newRow("no-break space typed") << "Kind" << nbsp + "regards"
                                          << "Kind" + nbsp + "regards";
    QTest::newRow("typed after a no-break space") << "Kind" + nbsp << "regards"
                                                  << "Kind" + nbsp + "regards";
}

void HKFormTest::everyCharacterKept() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    ScriptedInteraction interaction;
    HKForm form(QStringLiteral("2A"), stored);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QPlainTextEdit*>("tbxTextdata");
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, typed);
    click(form, "cmdOk");
    QVERIFY(interaction.boxes.isEmpty());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.textdata, text);
}

QTEST_MAIN(HKFormTest)
#include "tst_hkform.moc"
