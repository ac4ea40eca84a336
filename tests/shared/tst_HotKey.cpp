/*
 * Table-driven tests of HotKey, a stored keydata text made of a modifier digit followed by the
 * key. They also cover KeyDown, built from a Qt key and its modifiers, and HotKey::matches, which
 * compares the two. The digit and the KeyDown shift value use the same bits, Shift 1, Control 2
 * and Alt 4, so "5Q" means Shift+Alt and Q, and Ctrl+Alt+Shift is 7. Key codes are the ASCII codes
 * of the letters and digits, as Qt's key values are for them.
 */
#include "shared/text/HotKey.h"

#include <QTest>

using namespace scv;

// The one hot-key type of all programs: the stored keydata, the key-down of the memo box,
// and whether one fires on the other.
class HotKeyTest : public QObject {
    Q_OBJECT
private slots:
    void keyDataRoundTrip_data();
    void keyDataRoundTrip();
    void keyDown_data();
    void keyDown();
    void matches_data();
    void matches();
};

// fromText reads the first character as the modifier digit and the rest as the key, and toText
// writes the same pair back. This is why a well-formed keydata round-trips unchanged.
void HotKeyTest::keyDataRoundTrip_data() {
    QTest::addColumn<QString>("keydata");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::newRow("5Q") << "5Q" << true << false << true << "Q"
                        << "5Q";
    QTest::newRow("2A") << "2A" << false << true << false << "A"
                        << "2A";
    QTest::newRow("07") << "07" << false << false << false << "7"
                        << "07";
    QTest::newRow("7Z") << "7Z" << true << true << true << "Z"
                        << "7Z";
    // Hand-edited: no modifiers, the rest as the key.
    QTest::newRow("letter first") << "QQ" << false << false << false << "Q"
                                  << "0Q";
    // A single character is used up as the modifier place, leaving no key, so "A" writes back as
    // "0".
    QTest::newRow("one character") << "A" << false << false << false << ""
                                   << "0";
}

void HotKeyTest::keyDataRoundTrip() {
    QFETCH(QString, keydata);
    QFETCH(bool, shift);
    QFETCH(bool, control);
    QFETCH(bool, alt);
    QFETCH(QString, key);
    QFETCH(QString, written);
    const HotKey data = HotKey::fromText(keydata);
    QCOMPARE(data.shift, shift);
    QCOMPARE(data.control, control);
    QCOMPARE(data.alt, alt);
    QCOMPARE(data.key, key);
    QCOMPARE(data.toText(), written);
}

// keyCode is expected to equal the Qt key value for letters and digits, for example Key_A as 65.
// shift is the bit sum, for example Ctrl+0 gives 2.
void HotKeyTest::keyDown_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shift");

    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << 65 << 0;
    QTest::newRow("Shift+Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << 90 << 1;
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << 48 << 2;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << 68 << 4;
    QTest::newRow("Ctrl+Alt+Shift+9")
        << int(Qt::Key_9) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << 57
        << 7;
}

void HotKeyTest::keyDown() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    const KeyDown keyDown = KeyDown::fromQt(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(keyDown.keyCode, keyCode);
    QCOMPARE(keyDown.shift, shift);
    // None of these presses is swallowed.
    QVERIFY(!keyDown.swallowed());
}

// A hot key fires only when the key code matches and the modifier value is exactly equal: an extra
// Shift (3 against 2) does not fire. Keydata that fromText would still accept, such as "QA", never
// fires here. Neither do one or three characters, empty text, or a key-down with key code 0.
void HotKeyTest::matches_data() {
    QTest::addColumn<QString>("keydata");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("fires");
    QTest::newRow("Ctrl+A") << "2A" << 65 << 2 << true;
    QTest::newRow("bare key") << "0A" << 65 << 0 << true;
    QTest::newRow("Alt+Shift+1") << "51" << 49 << 5 << true;
    QTest::newRow("all three") << "7Z" << 90 << 7 << true;
    QTest::newRow("other modifiers") << "2A" << 65 << 3 << false;
    QTest::newRow("other key") << "2A" << 66 << 2 << false;
    QTest::newRow("swallowed key") << "00" << 0 << 0 << false;
    QTest::newRow("letter first") << "QA" << 65 << 0 << false;
    QTest::newRow("one character") << "2" << 50 << 2 << false;
    QTest::newRow("three characters") << "2AB" << 65 << 2 << false;
    QTest::newRow("empty") << "" << 65 << 0 << false;
}

void HotKeyTest::matches() {
    QFETCH(QString, keydata);
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(bool, fires);
    // KeyDown is built directly from keyCode and shift, in that order.
    QCOMPARE(HotKey::matches(keydata, KeyDown{keyCode, shift}), fires);
}

QTEST_GUILESS_MAIN(HotKeyTest)
#include "tst_HotKey.moc"
