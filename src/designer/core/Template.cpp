/*
 * Backs the Template tab. The File Source box and the Letter Language list write straight into the
 * designer's working copy and set its changed flag. The buttons choose, edit or check the template
 * file. A saved form's path is passed through StoredTemplatePath with the form's file name, and
 * ResolvedPath turns the box text back into a file path for editing and checking. Errors from the
 * working copy are shown in a box rather than passed on.
 */
#include "designer/core/Template.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "designer/core/TemplateWarnings.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QFile>
#include <QFileInfo>

namespace scv::designer {

Template::Template(Designer& designer) : m_designer(designer) {}

// The box keeps the text even when the write fails, and the changed flag is set either way.
void Template::tbxFileSource_Change(const QString& text) {
    tbxFileSource = text;
    try {
        Recordset& templates = m_designer.WorkingCopy().TemplatesRst();
        templates.edit();
        templates.setField(tdf::TemplateField, text);
        templates.update();
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    m_designer.SetChanged();
}

void Template::Fill(const QVariant& stored) {
    // Example: a stored number 5 is written back to the row as "5", and a null as "".
    if (stored.typeId() != QMetaType::QString || stored.isNull()) {
        tbxFileSource_Change(stored.isNull() ? QString(QLatin1String("")) : stored.toString());
        return;
    }
    // Writing the same text again would change nothing but make every cursor of the working
    // copy read its rows again.
    tbxFileSource = stored.toString();
    m_designer.SetChanged();
}

// Built once, on the first call, and shared by every Template.
const QList<LetterLanguage::Choice>& Template::LanguageChoices() {
    static const QList<LetterLanguage::Choice> choices = LetterLanguage::choices();
    return choices;
}

void Template::cboLanguage_Click(const QString& tag) {
    // Choosing the current tag again writes nothing and leaves the changed flag as it is.
    if (tag == cboLanguage)
        return;
    try {
        m_designer.WorkingCopy().setLetterLanguage(tag);
        // cboLanguage follows the choice only when the working copy accepted it.
        cboLanguage = tag;
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    m_designer.SetChanged();
}

void Template::cmdSelectFile_Click() {
    FileDialogRequest request;
    // Word and OpenDocument templates are merged as the RTF LibreOffice makes of them.
    request.filter = QStringLiteral("All Files (*.*)|*.*|RTF Files (*.RTF)|*.rtf|Word and "
                                    "OpenDocument Files (*.DOCX;*.ODT)|*.docx;*.odt|All "
                                    "Templates (*.RTF;*.DOCX;*.ODT)|*.rtf;*.docx;*.odt");
    request.filterIndex = 2;
    request.title = QStringLiteral("Open");
    request.flags = FileDialogFlag::PathMustExist | FileDialogFlag::HideReadOnly;
    QString path;
    try {
        path = Interaction::instance().openFileName(request);
    } catch (const ScvError&) {
        return; // cancelled
    }
    if (!QFileInfo::exists(path)) {
        if (Ask(QStringLiteral("This file does not exist.  Create it?"), MessageButtons::YesNo) !=
            MessageResult::Yes)
            return;
        // A missing new.rtf creates nothing; the path is taken all the same.
        QFile::copy(m_designer.Paths.shipped(QStringLiteral("new.rtf")), path);
    }
    // An untitled form has no file to store the path against, so the full path is kept. Otherwise
    // StoredTemplatePath is given the form's file name.
    tbxFileSource_Change(
        m_designer.Untitled ? path : StoredTemplatePath(path, m_designer.CurrentFileName));
}

QString Template::ResolvedPath() const {
    // An untitled form passes an empty name, as there is no form file beside which a template
    // could be looked for.
    return ResolveTemplatePath(tbxFileSource, m_designer.ProgramDir,
                               m_designer.Untitled ? QString() : m_designer.CurrentFileName);
}

void Template::cmdEditFile_Click() {
    try {
        const QString editor = m_designer.EditorFilename;
        // An empty or missing editor raises the invalid-editor error, which the handler below
        // shows like any other ScvError from starting the editor.
        if (editor.isEmpty() || !QFileInfo(editor).isFile())
            throw ScvError::invalidEditorFilename();
        const QString path = ResolvedPath();
        if (QFileInfo(path).isFile())
            Interaction::instance().startProgram(editor, {path});
        else
            Notice(QStringLiteral("Select a file first!"));
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error editing file: "), error));
    }
}

// A failure reading the working copy becomes an error-box report whose status stays the default,
// CouldNotRun. Otherwise the declarations cursor and the form variables are read once and used for
// the whole check.
CheckReport Template::Check(bool all) const {
    std::unique_ptr<Recordset> declarations;
    FormVariables form;
    try {
        Database& workingCopy = m_designer.WorkingCopy().database();
        declarations = workingCopy.openTable(tdf::DeclarationsTable);
        declarations->setIndex(tdf::PrimaryKey);
        form = TemplateWarnings::ReadFormVariables(workingCopy);
    } catch (const ScvError& error) {
        CheckReport report;
        report.errorBox = true;
        report.boxTexts << errorMessage(QStringLiteral("Error during check: "), error);
        return report;
    }
    return CheckTemplateFile(
        ResolvedPath(),
        [&](const QString& name) {
            declarations->seek(QStringLiteral("="), name);
            return !declarations->noMatch();
        },
        all, &form, m_designer.Paths.cache(QString()));
}

void Template::cmdCheck_Click() {
    // The button asks for the first problem only, but the form variables are passed, so the
    // warnings still come.
    const CheckReport report = Check(false);
    for (const QString& text : report.boxTexts) {
        if (report.errorBox)
            ShowError(text);
        else
            Notice(text);
    }
    // After the check's own result, all warnings in one box.
    if (!report.warnings.isEmpty())
        Notice(report.warnings.join(QStringLiteral("\n\n")));
}

} // namespace scv::designer
