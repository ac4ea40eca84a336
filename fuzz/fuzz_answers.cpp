// The answer-file loader: any bytes in an answer file give the values of the loaded form or
// a clear message, and loading never changes the file or leaves anything beside it.
#include "FuzzSupport.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "fill/core/ProgramEnd.h"
#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <memory>

using namespace scv;
using namespace scv::fill;

namespace {

// Built once in LLVMFuzzerInitialize and reused for every input. view is declared before
// controller, which takes it by reference, so it is destroyed after the controller.
struct Loaded {
    fuzz::RecordingInteraction seam;
    NullFillView view;
    std::unique_ptr<FillController> controller;
};

// Never deleted: it lives for the whole process.
Loaded* loaded = nullptr;

// The values in the file as the record store reads them; nothing when it cannot, or when two
// names differ only in case (the loader then takes either).
std::optional<QMap<QString, QString>> storedValues(const QString& path) {
    try {
        Database db;
        db.open(path, Database::Access::ReadOnly);
        auto table = db.openTable(tdf::OnExecutionTable);
        QMap<QString, QString> values;
        while (!table->eof()) {
            // Names are case-folded, so "Name" and "NAME" collide and give nullopt.
            const QString key = table->text(tdf::VariableField).toCaseFolded();
            if (values.contains(key))
                return std::nullopt;
            values.insert(key, table->text(tdf::ValueField));
            table->moveNext();
        }
        return values;
    } catch (const ScvError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString app = QStringLiteral(SCV_APP_DIR "/");
    const QString dir = fuzz::scratchDir().path() + QLatin1Char('/');
    // The sample OnExec.mdb is copied into the scratch folder and made owner read-write.
    // RunStateOverride then points the run state at this copy.
    QFile::copy(app + QStringLiteral("OnExec.mdb"), dir + QStringLiteral("OnExec.mdb"));
    QFile::setPermissions(dir + QStringLiteral("OnExec.mdb"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    loaded = new Loaded;
    loaded->controller = std::make_unique<FillController>(loaded->view, dir);
    RunState& state = loaded->controller->State;
    state.RunStateOverride = dir + QStringLiteral("OnExec.mdb");
    state.TDFFilename = app + QStringLiteral("sample.tdf");
    try {
        // If the sample form ends the program while loading, or shows any box (checked just
        // below), every later input would be meaningless, so both fail at once.
        loaded->controller->OpenTDF(state.TDFFilename);
    } catch (const ProgramEnd&) {
        fuzz::fail(__FILE__, __LINE__, "the sample form loads", loaded->seam.boxes.join('\n'));
    }
    FUZZ_CHECK_MSG(loaded->seam.boxes.isEmpty(), loaded->seam.boxes.join('\n'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The same name each time: every input truncates and replaces the previous file.
    const QString path = fuzz::writeScratch(QStringLiteral("answers.ans"), bytes);
    RunState& state = loaded->controller->State;
    // Only boxes are cleared. questions keeps counting, so the check below means no question was
    // asked for any input so far.
    loaded->seam.boxes.clear();
    try {
        loaded->controller->Answers.LoadAnswerFile(path);
    } catch (const ScvError& error) {
        // The loader must report problems as boxes; an ScvError escaping it is a failure.
        fuzz::fail(__FILE__, __LINE__, "the loader reports its errors", error.description());
    }
    FUZZ_CHECK(loaded->seam.questions == 0);
    // The file must be unchanged byte for byte, with no SQLite journal, WAL or shared-memory file
    // left beside it.
    FUZZ_CHECK(fuzz::readWhole(path) == bytes);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        FUZZ_CHECK(!QFile::exists(path + QLatin1String(suffix)));
    bool variableMissing = false;
    for (const QString& box : std::as_const(loaded->seam.boxes)) {
        // Every box is either a missing-variable report or the 19-character "Error loading ANS: "
        // prefix followed by at least two more characters (size > 20).
        const bool missing = box.endsWith(QStringLiteral(" didn't correspond with ans"));
        variableMissing = variableMissing || missing;
        FUZZ_CHECK_MSG(
            missing || (box.startsWith(QStringLiteral("Error loading ANS: ")) && box.size() > 20),
            box);
    }
    // Every value read, none reported missing: the form holds the file's values.
    if (!loaded->seam.boxes.isEmpty() && !variableMissing)
        return 0;
    // Nothing to compare when the store cannot read the file or two names differ only in case.
    const auto stored = storedValues(path);
    if (!stored)
        return 0;
    // Walks every variable of the form. One present in the file must hold the file's value; one
    // absent must have a box naming it as missing.
    Recordset& values = *state.OnExecutionRst;
    values.moveFirst();
    while (!values.eof()) {
        const QString name = values.text(tdf::VariableField);
        const auto found = stored->constFind(name.toCaseFolded());
        if (found != stored->constEnd())
            FUZZ_CHECK_MSG(values.text(tdf::ValueField) == *found, name);
        else
            FUZZ_CHECK_MSG(
                loaded->seam.boxes.contains(name + QStringLiteral(" didn't correspond with ans")),
                name);
        values.moveNext();
    }
    return 0;
}
