#pragma once

#include "shared/seam/Interaction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace scv::fuzz {

// A property that does not hold: prints what and aborts, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* file, int line, const char* condition,
                       const QString& detail = QString());

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::scv::fuzz::fail(__FILE__, __LINE__, #condition);                                     \
    } while (false)
#define FUZZ_CHECK_MSG(condition, detail)                                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::scv::fuzz::fail(__FILE__, __LINE__, #condition, detail);                             \
    } while (false)

QByteArray bytesOf(const uint8_t* data, size_t size);
// The input cut at every separator byte, each piece read as UTF-8.
QStringList piecesOf(const QByteArray& bytes, char separator);

// A seam that records the error boxes and answers every question with Cancel, so a fuzzed
// path never waits for a person. Installed while it lives.
class RecordingInteraction : public Interaction {
public:
    RecordingInteraction();
    ~RecordingInteraction() override;
    MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override;
    int execDialog(QDialog& dialog) override;
    void showHelp(const QString& helpFile, HelpCommand command, const QString& keyword) override;
    void startProgram(const QString& program, const QStringList& arguments) override;
    std::optional<QString> chooseFile(FileDialogKind kind,
                                      const FileDialogRequest& request) override;

    QStringList boxes;
    int questions = 0;

private:
    InteractionScope* m_scope;
};

// A folder of this process for the files a target reads; removed at exit.
const QTemporaryDir& scratchDir();
// Writes bytes to name in the scratch folder and returns the path.
QString writeScratch(const QString& name, const QByteArray& bytes);
QByteArray readWhole(const QString& path);

} // namespace scv::fuzz
