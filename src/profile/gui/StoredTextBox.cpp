#include "profile/gui/StoredTextBox.h"

#include "shared/text/LineBreaks.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace scv::profile {

void StoredTextBox::setStoredText(const QString& stored) {
    m_box->setPlainText(ToWidgetText(stored));
    m_stored = stored;
    m_shown = m_box->document()->toRawText();
}

QString StoredTextBox::storedText() const {
    // The box cannot show a stored paragraph separator or a lone CR as such; while it shows
    // the text unchanged, the stored one is given back.
    if (!isChanged())
        return m_stored;
    return FromDocumentText(m_box->document()->toRawText());
}

bool StoredTextBox::isChanged() const {
    return m_box->document()->toRawText() != m_shown;
}

} // namespace scv::profile
