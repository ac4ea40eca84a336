#pragma once

#include "shared/text/TextCodecs.h"

#include <QList>
#include <QString>
#include <optional>

namespace scv {
class Recordset;
}

namespace scv::fill {

class FillView;
class MemoObject;
class RunState;

// The look-up of a memo step whose variable has a database link: the memo text searched as
// the beginning of one field of an external table (read-only), and the updates that copy
// fields of the chosen record into variables. The Database Search window forwards its button
// here.
class DatabaseSearch {
public:
    DatabaseSearch(RunState& state, FillView& view, MemoObject& memo);

    // Reads the link of the declaration on show: the path ("/current/" resolved), the type,
    // the table, the field and the update pairs.
    void Startup(Recordset& declarations);
    // The search, reported through the seam; every record-store failure ends it with
    // "Error loading database: ...".
    void cmdApprox_Click();
    // Copies the fields named by the update pairs from the current record of recSet into
    // their variables; OnExecutionRst ends on the row it was on. Throws ScvError.
    void DoDBUpdates(Recordset& recSet);

    const QString& DBFilename() const { return m_dbFilename; }
    const QString& DBType() const { return m_dbType; }
    const QString& DBTable() const { return m_dbTable; }
    const QString& DBField() const { return m_dbField; }
    const PairList& DBUpdates() const { return m_dbUpdates; }

private:
    void search();
    // What an entry of the choice shows beside its value: the update pairs' variables that
    // another field fills, and those fields' columns in the cursor.
    struct Shown {
        QString variable;
        int column = -1;
    };
    QList<Shown> shownFills(const Recordset& found) const;
    // Offers the records of found through the view; the position of the one chosen.
    std::optional<int> chooseAmong(Recordset& found, int field, int count);

    RunState& m_state;
    FillView& m_view;
    MemoObject& m_memo;
    QString m_dbFilename;
    QString m_dbType;
    QString m_dbTable;
    QString m_dbField;
    PairList m_dbUpdates;
};

} // namespace scv::fill
