#include "shared/store/ConnectionPassword.h"

#include <QByteArray>
#include <algorithm>

namespace scv {

namespace {

bool isBlank(QChar c) {
    // libpq splits on the C locale's white space.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

QString percentDecoded(QStringView text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

} // namespace

ConnectionPassword::ConnectionPassword(const QString& connection) : m_connection(connection) {
    for (const QLatin1StringView scheme :
         {QLatin1StringView("postgresql://"), QLatin1StringView("postgres://")}) {
        if (connection.startsWith(scheme)) {
            parseUri(scheme.size());
            return;
        }
    }
    parseKeywordValues();
}

void ConnectionPassword::addPassword(qsizetype start, qsizetype length, const QString& value) {
    m_spans.push_back({start, length});
    const QString written = m_connection.mid(start, length);
    for (const QString& secret : {written, value}) {
        if (!secret.isEmpty() && !m_secrets.contains(secret))
            m_secrets.append(secret);
    }
}

// Keyword, "=", value; a value is a run of non-blanks or a single-quoted text, a backslash
// taking the next character as it is. Malformed text is scanned as far as it goes, so a
// password before the fault is still found.
void ConnectionPassword::parseKeywordValues() {
    const QString& s = m_connection;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        while (i < n && isBlank(s[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        while (i < n && s[i] != QLatin1Char('=') && !isBlank(s[i]))
            ++i;
        const QString key = s.mid(keyStart, i - keyStart);
        while (i < n && isBlank(s[i]))
            ++i;
        if (i >= n || s[i] != QLatin1Char('='))
            continue; // libpq refuses the string; what follows is scanned as further pairs
        ++i;
        while (i < n && isBlank(s[i]))
            ++i;
        const qsizetype valueStart = i;
        QString value;
        if (i < n && s[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n && s[i] != QLatin1Char('\'')) {
                if (s[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value.append(s[i]);
                ++i;
            }
            if (i < n)
                ++i; // the closing quote
        } else {
            while (i < n && !isBlank(s[i])) {
                if (s[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value.append(s[i]);
                ++i;
            }
        }
        if (key == QLatin1String("password"))
            addPassword(valueStart, i - valueStart, value);
    }
}

// scheme://[user[:password]@]hosts[/dbname][?key=value&...]: the credentials end at the first
// "@" met before any "/", as libpq reads them.
void ConnectionPassword::parseUri(qsizetype schemeLength) {
    const QString& s = m_connection;
    const qsizetype n = s.size();
    qsizetype i = schemeLength;
    while (i < n && s[i] != QLatin1Char('@') && s[i] != QLatin1Char('/'))
        ++i;
    if (i < n && s[i] == QLatin1Char('@')) {
        const qsizetype colon = s.indexOf(QLatin1Char(':'), schemeLength);
        if (colon >= 0 && colon < i)
            addPassword(colon + 1, i - colon - 1,
                        percentDecoded(QStringView(s).mid(colon + 1, i - colon - 1)));
    }
    const qsizetype query = s.indexOf(QLatin1Char('?'), i);
    if (query < 0)
        return;
    qsizetype start = query + 1;
    while (start <= n) {
        qsizetype end = s.indexOf(QLatin1Char('&'), start);
        if (end < 0)
            end = n;
        const qsizetype equals = s.indexOf(QLatin1Char('='), start);
        if (equals >= 0 && equals < end &&
            percentDecoded(QStringView(s).mid(start, equals - start)) == QLatin1String("password"))
            addPassword(equals + 1, end - equals - 1,
                        percentDecoded(QStringView(s).mid(equals + 1, end - equals - 1)));
        start = end + 1;
    }
}

QString ConnectionPassword::masked() const {
    QString result = m_connection;
    // From the end, so the earlier spans keep their places.
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span)
        result.replace(span->start, span->length, Mask);
    return result;
}

QString ConnectionPassword::maskIn(const QString& text) const {
    if (!present())
        return text;
    QString result = text;
    if (!m_connection.isEmpty())
        result.replace(m_connection, masked());
    // Longest first, so a password that holds another is masked whole.
    QStringList secrets = m_secrets;
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets)
        result.replace(secret, Mask);
    return result;
}

} // namespace scv
