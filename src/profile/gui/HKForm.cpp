/*
 * Builds the fixed-size dialog that edits one hot key: three modifier check boxes, a list of key
 * characters and the hot-key text. The constructor ticks the boxes and selects the key from
 * keydata, then shows textdata. cmdOk_Click checks that a key is chosen and that a changed text
 * has no line break. It then writes the new keydata and textdata into the public fields and
 * accepts. Leaving by Cancel, Esc or closing clears keydata, so keydata is empty after every way
 * out except Ok.
 */
#include "profile/gui/HKForm.h"

#include "shared/seam/Interaction.h"
#include "shared/text/HotKey.h"
#include "shared/text/LineBreaks.h"
#include "shared/text/ListOrder.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace scv::profile {

namespace {

const QString Title = QStringLiteral("Hot Keys");

} // namespace

HKForm::HKForm(const QString& keydataIn, const QString& textdataIn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      keydata(keydataIn), textdata(textdataIn) {
    setObjectName(QStringLiteral("HKForm"));
    setWindowTitle(Title);
    setModal(true);

    auto* label2 = MakeLabel(this, "Label2", QStringLiteral("hotkey"));
    m_chkControl = MakeControl<QCheckBox>(this, "chkControl");
    m_chkControl->setText(QStringLiteral("Control"));
    m_chkAlt = MakeControl<QCheckBox>(this, "chkAlt");
    m_chkAlt->setText(QStringLiteral("Alt"));
    m_chkShift = MakeControl<QCheckBox>(this, "chkShift");
    m_chkShift->setText(QStringLiteral("Shift"));
    auto* label3 = MakeLabel(this, "Label3", QStringLiteral("+"));
    m_lbxTheKey = MakeControl<QListWidget>(this, "lbxTheKey");
    m_lbxTheKey->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Hotkey text"));
    m_tbxTextdata = MakeControl<QPlainTextEdit>(this, "tbxTextdata");
    m_tbxTextdata->setTabChangesFocus(true);
    // m_text reads and writes the edit's text and tells cmdOk_Click whether the user changed it.
    m_text = StoredTextBox(m_tbxTextdata);
    m_cmdOk = MakeButton(this, "cmdOk", QStringLiteral("&Ok"));
    m_cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    // Positions are given in twips. PlaceControl widens or heightens a control whose caption would
    // not fit, and never shrinks one.
    PlaceControl(label2, 120, 120, 1215, 255);
    PlaceControl(m_chkControl, 360, 360, 975, 255);
    PlaceControl(m_chkAlt, 360, 720, 975, 255);
    PlaceControl(m_chkShift, 360, 1080, 855, 195);
    PlaceControl(label3, 1800, 360, 135, 375);
    PlaceControl(m_lbxTheKey, 2640, 360, 2412, 816);
    PlaceControl(label1, 120, 1440, 3615, 255);
    PlaceControl(m_tbxTextdata, 120, 1680, 4935, 615);
    PlaceControl(m_cmdOk, 120, 2520, 2412, 372);
    PlaceControl(m_cmdCancel, 2640, 2520, 2412, 372);
    // The size is fixed at 5160 by 3048 twips, so the twips positions above stay valid.
    setFixedSize(TwipsRect(0, 0, 5160, 3048).size());
    move(TwipsPoint(1812, 1728));

    // Opening: the modifiers of keydata ticked, its key selected, the text shown.
    const HotKey combination = HotKey::fromText(keydata);
    m_chkControl->setChecked(combination.control);
    m_chkShift->setChecked(combination.shift);
    m_chkAlt->setChecked(combination.alt);
    fillKeyList();
    // A key character outside the list (only a hand-edited settings.txt holds one) selects
    // nothing; cmdOk then asks for a key.
    const QList<QListWidgetItem*> matches =
        m_lbxTheKey->findItems(combination.key, Qt::MatchExactly);
    if (!matches.isEmpty() && !combination.key.isEmpty()) {
        m_lbxTheKey->setCurrentItem(matches.constFirst());
        m_lbxTheKey->scrollToItem(matches.constFirst(), QAbstractItemView::PositionAtTop);
    }
    m_text.setStoredText(textdata);

    connect(m_cmdOk, &QPushButton::clicked, this, &HKForm::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &HKForm::cmdCancel_Click);
}

void HKForm::fillKeyList() {
    QStringList keys;
    // The 26 letters and 10 digits give 36 entries.
    for (char c = 'A'; c <= 'Z'; ++c)
        keys << QString(QLatin1Char(c));
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    // A sorted list box: digits before letters, as a person expects.
    SortLikeListBox(keys);
    m_lbxTheKey->addItems(keys);
}

void HKForm::notice(const QString& text) {
    Interaction::instance().messageBox(text, Title, MessageIcon::Information, MessageButtons::Ok);
}

void HKForm::cmdOk_Click() {
    // Single selection means there is at most one item, and constFirst below is that item.
    const QList<QListWidgetItem*> selected = m_lbxTheKey->selectedItems();
    if (selected.isEmpty()) {
        notice(QStringLiteral("Please choose the key of the hot key from the list."));
        m_lbxTheKey->setFocus();
        return;
    }
    const QString text = m_text.storedText();
    // settings.txt separates hot keys by line breaks: a text holding one would be cut in two
    // when the file is read again. A text read from the file and left as it was stays.
    if (m_text.isChanged() && HasLineBreak(text)) {
        notice(QStringLiteral("A hot-key text cannot hold a line break, because settings.txt "
                              "keeps each hot key on one line. Please write the text on one "
                              "line."));
        m_tbxTextdata->setFocus();
        return;
    }
    // Ctrl and Shift with key "B" give modifier digit 3, so keydata becomes "3B".
    HotKey combination;
    combination.shift = m_chkShift->isChecked();
    combination.control = m_chkControl->isChecked();
    combination.alt = m_chkAlt->isChecked();
    combination.key = selected.constFirst()->text();
    keydata = combination.toText();
    // The text is stored as read from the box; an unchanged text with line breaks stays as it was.
    textdata = text;
    accept();
}

void HKForm::cmdCancel_Click() {
    // Cancel goes through reject, so it clears keydata exactly as Esc does.
    reject();
}

void HKForm::reject() {
    // keydata is cleared before the dialog closes, so nothing reads the old combination once the
    // dialog has been rejected.
    keydata.clear();
    QDialog::reject();
}

} // namespace scv::profile
