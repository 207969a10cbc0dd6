#pragma once

#include "document/bitmap_info.h"
#include "import_export/builtin_palettes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kp {

class PictureCanvas;

// The palette dialog: shows one of the four built-in palettes as a grid of swatches and, on OK, copies
// it over the palette it was given. Closing it any other way leaves that palette alone.
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(Palette& target, QWidget* parent = nullptr);

    // The palette the grid shows, which OK would copy.
    const Palette& shownPalette() const { return m_shown; }

    QRadioButton* OpHL = nullptr;
    QRadioButton* OpU = nullptr;
    QRadioButton* OpD = nullptr;
    QRadioButton* OpAC = nullptr;
    QLabel* lblPalProm = nullptr;
    PictureCanvas* picPal = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void optionClicked(QRadioButton* option, BuiltInPalette palette);
    void drawSwatches();
    void okClicked();

    Palette& m_target;
    Palette m_shown{};
};

} // namespace kp
