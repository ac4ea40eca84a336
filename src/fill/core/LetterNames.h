#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace scv::fill {

// The file names of the letters of one bulk run. A pattern of literal text and "<Var>"
// placeholders takes each placeholder's value; without a pattern a letter is named by its
// row number, zero-padded to four digits (the rows are read as the letters are made, so how
// many there are is not known beforehand). A name must name one file in
// the output folder (the auto-save rule for values), and no two letters of a run share one.
class LetterNames {
public:
    using ValueLookup = std::function<std::optional<QString>(const QString& name)>;

    // pattern "" names letters by row number.
    explicit LetterNames(const QString& pattern);

    // The variables the placeholders name, in order of appearance.
    QStringList variables() const;

    // The name of the letter of row (from 1) with these values, without extension; nothing
    // when it cannot name a file (refusal() says why). A placeholder whose variable the
    // lookup does not know stays as written.
    std::optional<QString> nameFor(qint64 row, const ValueLookup& lookup) const;
    QString refusal() const;

    // A name no earlier letter of the run has: name itself, else "name (2)", "name (3)", ...
    // Names are compared without regard to case, as some file systems do. Names by row
    // number are distinct already and are not kept.
    QString claim(const QString& name);

    // Keeps the names taken elsewhere (a run of many letters keeps them on disk): take(key)
    // is true when the folded name was free and is now taken; it may throw ScvError.
    using Taker = std::function<bool(const QString& key)>;
    void setTaker(Taker taker) { m_taker = std::move(taker); }

private:
    struct Part {
        QString text;
        bool placeholder = false;
    };
    QList<Part> m_parts;
    QString m_pattern;
    bool take(const QString& key);

    QSet<QString> m_taken;
    Taker m_taker;
};

} // namespace scv::fill
