#pragma once

#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"

#include <QString>
#include <QTemporaryDir>

namespace scv::fill {

// The fill-in program's core without a window, on a private copy of the run-state database:
// a window of the program may be running on the program directory's own, and the program
// directory may be read-only. The copy's folder carries this process's id, so a later run
// removes it if this one is killed.
class HeadlessSession {
public:
    explicit HeadlessSession(const QString& programDir);

    // The scratch folder, the run-state copy and the program directory's settings.txt. False
    // after reporting "Error starting up: ..." through the seam.
    bool start();
    // Loads the form into the run-state copy (OpenTDF: throws ProgramEnd after its message,
    // ScvError). The copy is thrown away at the end, so its writes skip the flush to disk.
    void openForm(const QString& path);
    FillController& controller() { return m_controller; }

private:
    QString m_programDir;
    QTemporaryDir m_scratch;
    NullFillView m_view;
    FillController m_controller;
};

} // namespace scv::fill
