#pragma once

#include <QByteArray>

namespace scv {

// A file of the programs' own as its open found it: every byte, read while the open held the
// file against other writers, and whether the whole check of the file passed on them. An
// open given the record of an earlier open compares the bytes and checks the file again only
// when they differ (the editor checks a form it is given, then opens the same bytes renamed
// into place). Files in WAL mode are never taken as known: their content is not all in the
// file.
struct CheckedBytes {
    QByteArray bytes; // empty: nothing known
    // Set by a reader whose own checks of the content passed on these bytes too (a form's
    // variables found unique), so that it need not make them again on the same bytes. An
    // open that checks the file, bytes new or unknown, clears it.
    bool contentChecked = false;
};

} // namespace scv
