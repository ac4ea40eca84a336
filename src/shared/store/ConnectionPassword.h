#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace scv {

// The secrets a libpq connection string may hold: the value of every option libpq itself
// marks as secret (password, sslpassword, ...), among key=value pairs (quoted or not) or in a
// postgresql:// URI as "user:password@" or as a query parameter. Passwords belong in the
// user's password file; one written in a form anyway never appears in a message. A string
// libpq cannot read is never shown at all: where it went wrong cannot be told apart from
// where a secret sits.
class ConnectionPassword {
public:
    explicit ConnectionPassword(const QString& connection);

    static inline const QString Mask = QStringLiteral("********");
    // What stands for a string that is not shown.
    static inline const QString Hidden = QStringLiteral("connection string not shown");

    // libpq reads the string.
    bool readable() const { return m_readable; }
    // The masked string is shown: libpq reads it, and reads it back as the string itself but
    // for the secrets, which are masked.
    bool shown() const { return m_shown; }
    // A secret is written in the string; for one libpq cannot read, where it would take one
    // were the string mended (a keyword in any case, a URI scheme in any case or without its
    // slashes, leading blanks).
    bool present() const { return m_present; }
    // The connection string with every secret replaced by Mask; Hidden for one not shown.
    QString masked() const;
    // text with the connection string and every secret in it (as written and as libpq reads
    // it) replaced by their masked forms; for messages that quote either.
    QString maskIn(const QString& text) const;

    // The options libpq marks as secret.
    static const QStringList& secretKeywords();

private:
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    void parseKeywordValues(qsizetype from);
    void parseUri(qsizetype from);
    void addSecret(qsizetype start, qsizetype length, const QString& value);
    void addSecret(const QString& value);
    QString maskedSpans() const;
    bool readsBackAsMasked(const QString& masked) const;

    QString m_connection;
    bool m_readable = false;
    bool m_shown = false;
    bool m_present = false;
    std::vector<Span> m_spans; // in order, not overlapping
    QStringList m_secrets;     // the secrets as written and as read
    QStringList m_values;      // of libpq's options as it read them, in its order; null: not given
};

} // namespace scv
