#include "fill/core/DatabaseSearch.h"

#include "fill/core/CursorReturn.h"
#include "fill/core/FillMessages.h"
#include "fill/core/FillView.h"
#include "fill/core/MemoObject.h"
#include "fill/core/RunState.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/store/CancelFlag.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QRegularExpression>

namespace scv::fill {

namespace {

const QString SearchTitle = QStringLiteral("Database Search");

// The position of a field of the cursor, its name compared without case.
int fieldIndex(const Recordset& cursor, const QString& name) {
    for (int i = 0; i < cursor.fieldCount(); ++i) {
        if (cursor.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw ScvError::fieldNotFound(name);
}

QString textAt(const Recordset& cursor, int index) {
    const QVariant value = cursor.field(index);
    return value.isNull() ? QString(QLatin1String("")) : value.toString();
}

// A value on one line of a list: its line breaks become ", ".
QString oneLine(QString text) {
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return text.replace(breaks, QStringLiteral(", "));
}

} // namespace

DatabaseSearch::DatabaseSearch(RunState& state, FillView& view, MemoObject& memo)
    : m_state(state), m_view(view), m_memo(memo) {}

void DatabaseSearch::Startup(Recordset& declarations) {
    m_dbFilename = ResolveDatabaseFilename(declarations.text(tdf::DatabaseFilenameField),
                                           m_state.Paths.programDir());
    m_dbType = declarations.text(tdf::DatabaseTypeField);
    m_dbTable = declarations.text(tdf::DatabaseTableField);
    m_dbField = declarations.text(tdf::DatabaseFieldField);
    m_dbUpdates = SplitPairList(declarations.text(tdf::DatabaseUpdatesField));
}

void DatabaseSearch::cmdApprox_Click() {
    // A type no reader knows is told by the search itself.
    const std::optional<LookupKind> kind = LookupKinds::fromType(m_dbType);
    if (kind && !LookupKinds::sourceExists(*kind, m_dbFilename)) {
        ShowError(QStringLiteral("DBFilename - ") + m_dbFilename +
                  QStringLiteral(" - doesn't exist!"));
        return;
    }
    try {
        search();
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error loading database: "), error));
    }
}

void DatabaseSearch::search() {
    // Declared first, so the cursor is closed before the database on every way out.
    Database database;
    std::unique_ptr<Recordset> found;
    // The text is bound to the store's prefix match, never put into a statement: whatever
    // it holds is searched for as itself.
    const QString memoText = m_memo.tbxData();
    // The server may keep the search waiting: the window stays alive and Escape ends it.
    const auto cancel = std::make_shared<CancelFlag>();
    m_view.runLongWork(
        [&] {
            database.openExternal(m_dbFilename, m_dbType + QLatin1Char(';'), cancel);
            found = database.searchPrefix(m_dbTable, m_dbField, memoText);
            if (!found->eof()) {
                found->moveLast();
                found->moveFirst();
            }
        },
        [cancel] { cancel->request(); });
    const int count = found->recordCount();
    m_view.focusMemo();

    const int field = fieldIndex(*found, m_dbField);
    if (count == 0) {
        Interaction::instance().messageBox(QStringLiteral("No match found!"), SearchTitle,
                                           MessageIcon::Information, MessageButtons::Ok);
    } else if (count == 1) {
        Interaction::instance().messageBox(
            memoText + QStringLiteral(" matched with ") + textAt(*found, field),
            FillMessages::AppTitle, MessageIcon::Information, MessageButtons::Ok);
        DoDBUpdates(*found);
    } else {
        const std::optional<int> chosen = chooseAmong(*found, field, count);
        if (chosen) {
            // The record of the entry chosen, also where another has the same value.
            found->moveFirst();
            for (int row = 0; row < *chosen; ++row)
                found->moveNext();
            DoDBUpdates(*found);
        }
    }
    found->close();
    database.close();
}

QList<DatabaseSearch::Shown> DatabaseSearch::shownFills(const Recordset& found) const {
    QList<Shown> shown;
    for (const Pair& pair : m_dbUpdates.Pairs) {
        // The searched value is the entry itself; a field the table lacks fails in the updates.
        if (pair.Left.compare(m_dbField, Qt::CaseInsensitive) == 0)
            continue;
        for (int i = 0; i < found.fieldCount(); ++i) {
            if (found.fieldName(i).compare(pair.Left, Qt::CaseInsensitive) == 0) {
                shown.append(Shown{pair.Right, i});
                break;
            }
        }
    }
    return shown;
}

std::optional<int> DatabaseSearch::chooseAmong(Recordset& found, int field, int count) {
    const QList<Shown> shown = shownFills(found);
    QList<LookupMatch> matches;
    matches.reserve(count);
    QStringList fills;
    for (found.moveFirst(); !found.eof(); found.moveNext()) {
        fills.clear();
        for (const Shown& fill : shown)
            fills.append(fill.variable + QStringLiteral(": ") +
                         oneLine(textAt(found, fill.column)));
        matches.append(LookupMatch{textAt(found, field), fills.join(QStringLiteral("; "))});
    }
    const std::optional<int> chosen = m_view.chooseMatch(matches);
    if (chosen && (*chosen < 0 || *chosen >= matches.size()))
        return std::nullopt;
    return chosen;
}

void DatabaseSearch::DoDBUpdates(Recordset& recSet) {
    if (!m_state.OnExecutionRst)
        return;
    Recordset& values = *m_state.OnExecutionRst;
    CursorReturn back(m_state);
    for (const Pair& pair : std::as_const(m_dbUpdates.Pairs)) {
        values.seek(QStringLiteral("="), pair.Right);
        if (values.noMatch()) {
            ShowError(QStringLiteral("Couldn't find DBUpdates::MyVariables"));
            break;
        }
        const QString value = recSet.text(pair.Left);
        values.edit();
        values.setField(tdf::ValueField, value);
        values.update();
        if (pair.Right == back.variable()) {
            m_view.setMemoText(value, int(value.size()));
            m_state.AnswersChanged = true;
            m_memo.tbxData_Change(value);
        }
    }
    back.restore();
}

} // namespace scv::fill
