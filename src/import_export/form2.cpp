/*
 * Builds the palette dialog around a working copy, m_shown, which an option click fills from a
 * built-in palette and loadClicked from a file. The grid is a painted image with no link to that
 * array, so drawSwatches has to follow each change of m_shown. The caller's palette is held by
 * reference and written in okClicked alone, so it must outlive the dialog. Loading and saving go
 * through m_prompts, which may be null.
 */
#include "import_export/form2.h"

#include "import_export/palette_file.h"
#include "import_export/picture_canvas.h"
#include "prompts/prompts.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace kp {

namespace {

// The swatches' spacing in pixels: 16 columns of 5 fill the 80-pixel image made in the
// constructor, so a change here needs the image and picPal resized as well.
constexpr int kSwatch = 5;

// The caption comes in marked by QT_TR_NOOP and is translated here, in Form2's context. Radio
// buttons with the same parent exclude one another in Qt, so the options need no button group.
QRadioButton* option(QWidget* parent, const char* name, const char* caption, int y) {
    auto* button = new QRadioButton(Form2::tr(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(8, y, 128, 20);
    return button;
}

} // namespace

Form2::Form2(Palette& target, QWidget* parent, Prompts* prompts)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_target(target), m_prompts(prompts) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Select palette"));
    // The palette files' row sits below the dialog's first 124 pixels, whose controls keep their places.
    setFixedSize(336, 158);

    OpHL = option(this, "OpHL", QT_TR_NOOP("Highland Palette"), 8);
    OpU = option(this, "OpU", QT_TR_NOOP("Urban palette"), 32);
    OpD = option(this, "OpD", QT_TR_NOOP("Desert palette"), 56);
    OpAC = option(this, "OpAC", QT_TR_NOOP("Default palette"), 92);

    lblPalProm =
        new QLabel(tr("Please select a more suitable palette. Default palette is not very good."), this);
    lblPalProm->setObjectName(QStringLiteral("lblPalProm"));
    lblPalProm->setWordWrap(true);
    lblPalProm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPalProm->setGeometry(140, 8, 96, 72);

    picPal = new PictureCanvas(QStringLiteral("picPal"), Qt::black, this);
    picPal->setGeometry(248, 8, 80, 80);
    // The image has to be in place before the constructor's closing call of optionClicked, because
    // drawSwatches paints straight into it.
    QImage grid(80, 80, QImage::Format_RGB32);
    grid.fill(Qt::black);
    picPal->setImage(grid);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(148, 90, 80, 26);
    cmdOK->setDefault(true);

    const std::pair<QRadioButton*, BuiltInPalette> options[] = {{OpHL, BuiltInPalette::Highland},
                                                                {OpU, BuiltInPalette::Urban},
                                                                {OpD, BuiltInPalette::Desert},
                                                                {OpAC, BuiltInPalette::Std}};
    // The init-captures copy button and palette, since the options array is gone by the time a
    // click arrives.
    for (auto [button, palette] : options)
        connect(button, &QRadioButton::clicked, this,
                [this, button = button, palette = palette] { optionClicked(button, palette); });
    connect(cmdOK, &QPushButton::clicked, this, &Form2::okClicked);

    cmdLoadPal = new QPushButton(tr("Load palette file..."), this);
    cmdLoadPal->setObjectName(QStringLiteral("cmdLoadPal"));
    cmdLoadPal->setGeometry(8, 124, 156, 26);
    cmdSavePal = new QPushButton(tr("Save palette file..."), this);
    cmdSavePal->setObjectName(QStringLiteral("cmdSavePal"));
    cmdSavePal->setGeometry(172, 124, 156, 26);
    // loadClicked and saveClicked use m_prompts without a null check; disabling the buttons is
    // what keeps them from running without it.
    for (QPushButton* button : {cmdLoadPal, cmdSavePal})
        button->setEnabled(m_prompts != nullptr);
    connect(cmdLoadPal, &QPushButton::clicked, this, &Form2::loadClicked);
    connect(cmdSavePal, &QPushButton::clicked, this, &Form2::saveClicked);

    // setChecked does not emit clicked, so the first palette is loaded by calling the handler
    // directly; otherwise the grid would stay black and OK would copy an unfilled m_shown.
    OpHL->setChecked(true);
    optionClicked(OpHL, BuiltInPalette::Highland);
}

void Form2::optionClicked(QRadioButton* option, BuiltInPalette palette) {
    if (!option->isChecked())
        return;
    m_shown = LoadBuiltInPalette(palette);
    drawSwatches();
}

// Each box covers six pixels each way and the next one paints over its last row and column, so every
// swatch shows as a 5 x 5 square; the grid covers the old one completely.
void Form2::drawSwatches() {
    QPainter painter(&picPal->image());
    for (int k = 0; k < 256; ++k) {
        const PaletteEntry& e = m_shown[std::size_t(k)];
        // Entry 37 lands in column 5, row 2, so its box starts at (25, 10). The boxes of the last
        // column and row reach one pixel past the image and are clipped there.
        painter.fillRect(QRect(kSwatch * (k % 16), kSwatch * (k / 16), kSwatch + 1, kSwatch + 1),
                         QColor(e.red, e.green, e.blue));
    }
    painter.end();
    picPal->update();
}

// The copy comes before accept, so the caller's palette is already up to date when the dialog
// reports its result.
void Form2::okClicked() {
    m_target = m_shown;
    accept();
}

namespace {

QString paletteFilter() {
    return Form2::tr("Palette files (*.gpl *.pal *.act);;All files (*)");
}

} // namespace

// A palette read from a file takes the place of the built-in ones: no option stays chosen.
void Form2::loadClicked() {
    const QStringList chosen = m_prompts->openFiles(
        {tr("Load palette file"), paletteFilter(), QString(), QString(), false, FileKind::Palette});
    if (chosen.isEmpty())
        return;
    // Reading into a local leaves m_shown, the grid and the chosen option as they were when the
    // file is refused.
    PaletteFile file;
    const Status read = loadPaletteFile(QFile::encodeName(chosen.constFirst()).toStdString(), file);
    if (!read.ok()) {
        // The two-argument arg fills both places in one pass, so a percent sign in the file name
        // is not taken for a place marker.
        m_prompts->tell(tr("%1 is not a palette file that can be used: %2")
                            .arg(chosen.constFirst(), QString::fromStdString(read.error())),
                        tr("Load palette file"), PromptIcon::Error);
        return;
    }
    for (QRadioButton* option : {OpHL, OpU, OpD, OpAC}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment it takes. No clicked signal results, so no built-in palette is
        // loaded over the file's colours.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    m_shown = file.colours;
    drawSwatches();
}

// Saves the palette on show, whether or not OK has copied it to the caller.
void Form2::saveClicked() {
    const QString path = m_prompts->saveFile(
        {tr("Save palette file"), tr("GIMP palette (*.gpl);;JASC palette (*.pal);;Adobe colour table (*.act)"),
         QStringLiteral("gpl"), QString(), false, FileKind::Palette});
    if (path.isEmpty())
        return;
    const Status written = savePaletteFile(QFile::encodeName(path).toStdString(), m_shown);
    if (!written.ok())
        m_prompts->tell(tr("%1 could not be written: %2").arg(path, QString::fromStdString(written.error())),
                        tr("Save palette file"), PromptIcon::Error);
}

} // namespace kp
