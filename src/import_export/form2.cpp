#include "import_export/form2.h"

#include "import_export/picture_canvas.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace kp {

namespace {

constexpr int kSwatch = 5;

QRadioButton* option(QWidget* parent, const char* name, const char* caption, int y) {
    auto* button = new QRadioButton(Form2::tr(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(8, y, 128, 20);
    return button;
}

} // namespace

Form2::Form2(Palette& target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_target(target) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Select palette"));
    setFixedSize(336, 124);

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
    for (auto [button, palette] : options)
        connect(button, &QRadioButton::clicked, this,
                [this, button = button, palette = palette] { optionClicked(button, palette); });
    connect(cmdOK, &QPushButton::clicked, this, &Form2::okClicked);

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
        painter.fillRect(QRect(kSwatch * (k % 16), kSwatch * (k / 16), kSwatch + 1, kSwatch + 1),
                         QColor(e.red, e.green, e.blue));
    }
    painter.end();
    picPal->update();
}

void Form2::okClicked() {
    m_target = m_shown;
    accept();
}

} // namespace kp
