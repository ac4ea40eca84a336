#include "shared/store/ConnectionPassword.h"

#include <QByteArray>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>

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

struct OptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsDeleter>;

Options parse(const QString& connection) {
    // libpq's own message on a failure quotes the string: it is dropped unread.
    char* error = nullptr;
    Options options(PQconninfoParse(connection.toUtf8().constData(), &error));
    PQfreemem(error);
    return options;
}

bool isSecret(const PQconninfoOption& option) {
    return option.dispchar && option.dispchar[0] == '*';
}

QStringList valuesOf(const PQconninfoOption* options) {
    QStringList values;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        values.append(option->val ? QString::fromUtf8(option->val) : QString());
    return values;
}

// The length of a URI scheme at from as libpq would take it were it spelt its way: in any
// case, and with any number of slashes; 0 for none.
qsizetype uriSchemeLength(const QString& s, qsizetype from) {
    for (const QLatin1StringView scheme :
         {QLatin1StringView("postgresql:"), QLatin1StringView("postgres:")}) {
        if (QStringView(s).mid(from).startsWith(scheme, Qt::CaseInsensitive)) {
            qsizetype length = scheme.size();
            while (from + length < s.size() && s[from + length] == QLatin1Char('/'))
                ++length;
            return length;
        }
    }
    return 0;
}

} // namespace

const QStringList& ConnectionPassword::secretKeywords() {
    static const QStringList keywords = [] {
        QStringList secret;
        Options options(PQconndefaults());
        if (!options)
            options = parse(QString());
        for (const PQconninfoOption* option = options.get(); option && option->keyword; ++option) {
            if (isSecret(*option))
                secret.append(QString::fromUtf8(option->keyword));
        }
        return secret;
    }();
    return keywords;
}

ConnectionPassword::ConnectionPassword(const QString& connection) : m_connection(connection) {
    qsizetype from = 0;
    while (from < connection.size() && isBlank(connection[from]))
        ++from;
    const qsizetype scheme = uriSchemeLength(connection, from);
    if (scheme > 0)
        parseUri(from + scheme);
    else
        parseKeywordValues(0);
    m_present = !m_spans.empty();

    const Options options = parse(connection);
    m_readable = options != nullptr;
    if (!m_readable)
        return;
    m_values = valuesOf(options.get());
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (isSecret(*option) && option->val) {
            addSecret(QString::fromUtf8(option->val));
            m_present = true;
        }
    }
    m_shown = readsBackAsMasked(maskedSpans());
}

void ConnectionPassword::addSecret(const QString& value) {
    if (!value.isEmpty() && !m_secrets.contains(value))
        m_secrets.append(value);
}

void ConnectionPassword::addSecret(qsizetype start, qsizetype length, const QString& value) {
    m_spans.push_back({start, length});
    addSecret(m_connection.mid(start, length));
    addSecret(value);
}

// Keyword, "=", value; a value is a run of non-blanks or a single-quoted text, a backslash
// taking the next character as it is. Malformed text is scanned as far as it goes, so a
// secret before the fault is still found.
void ConnectionPassword::parseKeywordValues(qsizetype from) {
    const QString& s = m_connection;
    qsizetype i = from;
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
        if (secretKeywords().contains(key, Qt::CaseInsensitive))
            addSecret(valueStart, i - valueStart, value);
    }
}

// scheme://[user[:password]@]hosts[/dbname][?key=value&...]: the credentials end at the first
// "@" met before any "/", as libpq reads them.
void ConnectionPassword::parseUri(qsizetype from) {
    const QString& s = m_connection;
    const qsizetype n = s.size();
    qsizetype i = from;
    while (i < n && s[i] != QLatin1Char('@') && s[i] != QLatin1Char('/'))
        ++i;
    qsizetype hosts = from;
    if (i < n && s[i] == QLatin1Char('@')) {
        hosts = i + 1;
        const qsizetype colon = s.indexOf(QLatin1Char(':'), from);
        if (colon >= 0 && colon < i)
            addSecret(colon + 1, i - colon - 1,
                      percentDecoded(QStringView(s).mid(colon + 1, i - colon - 1)));
    }
    const qsizetype query = s.indexOf(QLatin1Char('?'), hosts);
    if (query < 0)
        return;
    qsizetype start = query + 1;
    while (start <= n) {
        qsizetype end = s.indexOf(QLatin1Char('&'), start);
        if (end < 0)
            end = n;
        const qsizetype equals = s.indexOf(QLatin1Char('='), start);
        if (equals >= 0 && equals < end &&
            secretKeywords().contains(percentDecoded(QStringView(s).mid(start, equals - start)),
                                      Qt::CaseInsensitive))
            addSecret(equals + 1, end - equals - 1,
                      percentDecoded(QStringView(s).mid(equals + 1, end - equals - 1)));
        start = end + 1;
    }
}

QString ConnectionPassword::maskedSpans() const {
    QString result = m_connection;
    // From the end, so the earlier spans keep their places.
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span)
        result.replace(span->start, span->length, Mask);
    return result;
}

// The masked string reads as the string itself, every secret option unset or the mask: what
// the scan took for a secret is one to libpq, and no secret is left in view.
bool ConnectionPassword::readsBackAsMasked(const QString& masked) const {
    const Options options = parse(masked);
    if (!options)
        return false;
    const QStringList values = valuesOf(options.get());
    if (values.size() != m_values.size())
        return false;
    qsizetype k = 0;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option, ++k) {
        const bool kept = isSecret(*option) ? values[k].isNull() || values[k] == Mask
                                            : values[k] == m_values[k] &&
                                                  values[k].isNull() == m_values[k].isNull();
        if (!kept)
            return false;
    }
    return true;
}

QString ConnectionPassword::masked() const {
    return m_shown ? maskedSpans() : Hidden;
}

QString ConnectionPassword::maskIn(const QString& text) const {
    if (m_shown && !m_present)
        return text;
    QString result = text;
    if (!m_connection.isEmpty())
        result.replace(m_connection, masked());
    // Longest first, so a secret that holds another is masked whole.
    QStringList secrets = m_secrets;
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets)
        result.replace(secret, Mask);
    return result;
}

} // namespace scv
