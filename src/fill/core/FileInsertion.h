#pragma once

#include "shared/seam/Interaction.h"

#include <QByteArray>
#include <QString>

namespace scv {
class Recordset;
}

namespace scv::fill {

class FillView;
class MemoObject;

// The logic of the File Insertion window: "&Grab File" puts the whole text of a chosen file
// into the memo. The window's file dialog lives here, so within one memo step a second grab
// starts from the file chosen before.
class FileInsertion {
public:
    FileInsertion(MemoObject& memo, FillView& view);

    // Prepares the dialog from the variable's File Directory ("/current/": the working
    // directory of this moment); dataSet is on the step's row of Declarations.
    void Startup(Recordset& dataSet);
    void cmdGrabFile_Click();

    const FileDialogRequest& dialog() const { return m_dialog; }

    // The text a file inserts: every line followed by CR LF, in file order. A line ends at
    // CR, CR LF or LF (the line break of text files here); the bytes are UTF-8 when valid,
    // otherwise Windows-1252. Throws ScvError when the file cannot be read, and for anything
    // but a regular file (a device or a pipe might never end).
    static QString ReadInsertedFile(const QString& path);
    static QString InsertedText(const QByteArray& bytes);

private:
    MemoObject& m_memo;
    FillView& m_view;
    FileDialogRequest m_dialog;
};

} // namespace scv::fill
