/*
 * Builds a fixed-size about box laid out in twips: a large program picture, the program's name in
 * a big italic serif face, the version line, a small picture and a default OK button that accepts
 * the dialog. Every position passes through TwipsRect, so the box scales with the screen's logical
 * DPI, and only the name's label may grow past its place to fit its font. The constructor first
 * shows a placeholder version text, which Form_Load then replaces with the version it was given.
 */
#include "shared/widgets/AboutForm.h"

#include "shared/widgets/Twips.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

namespace scv {

namespace {

// The name's font: Times New Roman where it is installed, else the system's serif face.
QFont titleFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    // families() lists the installed families; when Times New Roman is missing, the fallback list
    // lets the font matcher take the first of these serif faces that is present.
    if (!QFontDatabase::families().contains(font.family()))
        font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    font.setPointSizeF(13.8);
    font.setItalic(true);
    return font;
}

} // namespace

QString ProgramVersionText() {
    return QStringLiteral("32-bit, version 1.1");
}

AboutForm::AboutForm(const AboutTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_version(texts.version) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(texts.title);
    // At 96 logical DPI this is 241 by 187 pixels (3612 × 96 / 1440 = 240.8, rounded).
    setFixedSize(TwipsRect(0, 0, 3612, 2808).size());

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setPixmap(ProgramPixmap(texts.emblem, TwipsToPixelsX(480)));
    picture1->setGeometry(TwipsRect(240, 240, 480, 480));

    auto* label1 = new QLabel(texts.name, this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(titleFont());
    label1->setGeometry(TwipsRect(960, 240, 2532, 480));
    // The label only grows and never shrinks, so a name wider than its 2532 twips in the chosen
    // font is not clipped.
    label1->resize(label1->size().expandedTo(label1->sizeHint()));

    m_lblVersion = new QLabel(QStringLiteral("version"), this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setGeometry(TwipsRect(960, 840, 2532, 285));

    auto* picture2 = new QLabel(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setPixmap(ProgramPixmap(texts.emblem, TwipsToPixelsX(240)));
    picture2->setGeometry(TwipsRect(240, 1920, 240, 240));

    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdOk->setGeometry(TwipsRect(2160, 1800, 1215, 375));
    connect(m_cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    Form_Load();
}

void AboutForm::Form_Load() {
    m_lblVersion->setText(m_version);
}

} // namespace scv
