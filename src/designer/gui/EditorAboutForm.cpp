/*
 * Builds a fixed-size modal about box: an icon, the program name in a larger italic font, a
 * version label, and a default Ok button that accepts. It uses no core model, and its title bar
 * shows no system menu or close button, so Ok or Escape closes it.
 */
#include "designer/gui/EditorAboutForm.h"

#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace scv::designer {

EditorAboutForm::EditorAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    auto* picture1 = MakeControl<QLabel>(this, "Picture1");
    // Falls back to a standard style icon when the application has no window icon set.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_FileDialogDetailedView)
                           : QApplication::windowIcon();
    picture1->setPixmap(icon.pixmap(TwipsToPixelsX(480)));
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Scrivana Editor"));
    QFont nameFont = label1->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    nameFont.setItalic(true);
    label1->setFont(nameFont);
    auto* lblVersion = MakeLabel(this, "lblVersion", QStringLiteral("32-bit, version 1.1"));
    auto* cmdOk = MakeControl<QPushButton>(this, "cmdOk");
    cmdOk->setText(QStringLiteral("&Ok"));
    cmdOk->setDefault(true);
    PlaceControl(picture1, 240, 240, 480, 480);
    PlaceControl(label1, 960, 240, 2532, 480);
    PlaceControl(lblVersion, 960, 840, 2532, 285);
    PlaceControl(cmdOk, 2160, 1800, 1215, 375);
    // The box is 3612 wide at least, and wider if the enlarged name label's right edge plus a 120
    // margin goes past that; expandedTo with height 0 leaves the height at 2400.
    setFixedSize(TwipsRect(0, 0, 3612, 2400)
                     .size()
                     .expandedTo(QSize(label1->geometry().right() + TwipsToPixelsX(120), 0)));
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace scv::designer
