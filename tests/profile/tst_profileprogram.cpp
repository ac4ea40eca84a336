/*
 * Starts the settings program as a child process in an environment from EnvironmentWithoutDisplay,
 * and expects a normal exit with code 2 and one exact line on standard error. It also builds the
 * form in-process and compares its 32-pixel window icon with the key emblem, and checks that it
 * differs from the pen emblem.
 */
#include "NoDisplay.h"
#include "TestDir.h"
#include "profile/gui/ScrivanaProfileForm.h"
#include "shared/widgets/ProgramIcon.h"

#include <QProcess>
#include <QTest>

using namespace scv;
using namespace scv::profile;

// The settings tool as a program: started where no window can be shown, and its icon.
class ProfileProgramTest : public QObject {
    Q_OBJECT
private slots:
    void withoutDisplay();
    void windowIcon();
};

void ProfileProgramTest::withoutDisplay() {
    QProcess program;
    program.setProcessEnvironment(EnvironmentWithoutDisplay());
    program.start(TestDir::appDir() + "scvprofile");
    // waitForFinished returns false if the program never started or ran past Qt's default wait, so
    // a missing binary fails here.
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("scvprofile: no display found (neither DISPLAY nor WAYLAND_DISPLAY "
                            "is set), so the window cannot be shown.\n"));
}

void ProfileProgramTest::windowIcon() {
    TestDir dir;
    ScrivanaProfileForm form(dir.path());
    const QImage shown = form.windowIcon().pixmap(32, 32).toImage();
    // Both icons are drawn at 32 pixels so the images compare pixel for pixel, and the pen emblem
    // check shows the emblems really differ.
    QCOMPARE(shown, ProgramPixmap(ProgramEmblem::Key, 32).toImage());
    QVERIFY(shown != ProgramPixmap(ProgramEmblem::Pen, 32).toImage());
}

QTEST_MAIN(ProfileProgramTest)
#include "tst_profileprogram.moc"
