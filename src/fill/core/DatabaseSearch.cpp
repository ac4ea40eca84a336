#include "fill/core/DatabaseSearch.h"

#include "fill/core/FillMessages.h"
#include "fill/core/FillView.h"
#include "fill/core/MemoObject.h"
#include "fill/core/RunState.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QDirIterator>
#include <QFileInfo>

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

} // namespace

DatabaseSearch::DatabaseSearch(RunState& state, FillView& view, MemoObject& memo)
    : m_state(state), m_view(view), m_memo(memo) {}

void DatabaseSearch::Startup(Recordset& declarations) {
    m_dbFilename = ResolveDatabaseFilename(declarations.text(tdf::DatabaseFilenameField),
                                           m_state.Paths.programDir());
    m_dbType = declarations.text(tdf::DatabaseTypeField);
    m_dbTable = declarations.text(tdf::DatabaseTableField);
    m_dbField = declarations.text(tdf::DatabaseFieldField);
    SplitPairList(m_dbUpdates, declarations.text(tdf::DatabaseUpdatesField));
}

bool DatabaseSearch::databaseExists() const {
    const QFileInfo info(m_dbFilename);
    if (info.isFile())
        return true;
    return info.isDir() && QDirIterator(m_dbFilename, QDir::Files | QDir::Hidden).hasNext();
}

void DatabaseSearch::cmdApprox_Click() {
    // A server's connection string names no file: the server says what it lacks.
    if (m_dbType != tdf::PostgresType && !databaseExists()) {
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
    database.openExternal(m_dbFilename, m_dbType + QLatin1Char(';'));
    // The text is bound to the store's prefix match, never put into a statement: whatever
    // it holds is searched for as itself.
    const QString memoText = m_memo.tbxData();
    std::unique_ptr<Recordset> found = database.searchPrefix(m_dbTable, m_dbField, memoText);
    if (!found->eof()) {
        found->moveLast();
        found->moveFirst();
    }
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
        QStringList matches;
        matches.reserve(count);
        for (; !found->eof(); found->moveNext())
            matches.append(textAt(*found, field));
        const std::optional<QString> chosen = m_view.chooseMatch(matches);
        matches.clear();
        if (chosen) {
            // The first record in cursor order whose value is exactly the chosen one.
            found->moveFirst();
            while (!found->eof() && textAt(*found, field) != *chosen)
                found->moveNext();
            if (!found->eof())
                DoDBUpdates(*found);
        }
    }
    found->close();
    database.close();
}

void DatabaseSearch::DoDBUpdates(Recordset& recSet) {
    if (!m_state.OnExecutionRst)
        return;
    Recordset& values = *m_state.OnExecutionRst;
    const QString noted = m_state.currentVariable();
    try {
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
            if (pair.Right == noted) {
                m_view.setMemoText(value, 0);
                m_state.AnswersChanged = true;
                m_memo.tbxData_Change(value);
            }
        }
    } catch (...) {
        m_state.returnToVariable(noted);
        throw;
    }
    m_state.returnToVariable(noted);
}

} // namespace scv::fill
