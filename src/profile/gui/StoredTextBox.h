#pragma once

#include <QString>

class QPlainTextEdit;

namespace scv::profile {

// A multi-line text box showing a stored text (line breaks CR LF) and giving back every
// character as the user sees it: no-break spaces and line separators stay what they are,
// and a text the box still shows unchanged comes back exactly as it was stored.
class StoredTextBox {
public:
    explicit StoredTextBox(QPlainTextEdit* box) : m_box(box) {}

    void setStoredText(const QString& stored);
    QString storedText() const;
    // Whether the box shows something else than the text last set.
    bool isChanged() const;

private:
    QPlainTextEdit* m_box;
    QString m_stored;
    QString m_shown;
};

} // namespace scv::profile
