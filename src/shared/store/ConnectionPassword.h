#pragma once

#include <QString>
#include <QStringList>

namespace scv {

// The password a libpq connection string may hold, in either syntax: "password=..." among
// key=value pairs (quoted or not), or in a postgresql:// URI as "user:password@" or as the
// query parameter "password=". Passwords belong in the user's password file; one written in
// a form anyway never appears in a message.
class ConnectionPassword {
public:
    explicit ConnectionPassword(const QString& connection);

    static inline const QString Mask = QStringLiteral("********");

    bool present() const { return !m_spans.empty(); }
    // The connection string with every password replaced by Mask.
    QString masked() const;
    // text with the connection string and every password in it (as written and as libpq reads
    // it) replaced by their masked forms; for messages that quote either.
    QString maskIn(const QString& text) const;

private:
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    void parseKeywordValues();
    void parseUri(qsizetype schemeLength);
    void addPassword(qsizetype start, qsizetype length, const QString& value);

    QString m_connection;
    std::vector<Span> m_spans; // in order, not overlapping
    QStringList m_secrets;     // the passwords as written and as read
};

} // namespace scv
