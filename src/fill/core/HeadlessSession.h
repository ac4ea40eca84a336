#pragma once

#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"

#include <QString>
#include <QTemporaryDir>

namespace scv::fill {

// The fill-in program's core without a window, on a private copy of the run-state database:
// a window of the program may be running on the user's own, and the program directory may be
// read-only. The copy's folder carries this process's id, so a later run
// removes it if this one is killed.
class HeadlessSession {
public:
    explicit HeadlessSession(const ProgramPaths& paths);

    // The scratch folder, the copy of the blank run state and the user's settings.txt. False
    // after reporting "Error starting up: ..." through the seam.
    bool start();
    // Loads the form into the run-state copy (OpenTDF: throws ProgramEnd after its message,
    // ScvError). The copy is thrown away at the end, so its writes skip the flush to disk
    // (RunState::OpenRunStateDatabase).
    void openForm(const QString& path);
    FillController& controller() { return m_controller; }

private:
    ProgramPaths m_paths;
    QTemporaryDir m_scratch;
    NullFillView m_view;
    FillController m_controller;
};

} // namespace scv::fill
