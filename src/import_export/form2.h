#pragma once

#include "document/bitmap_info.h"
#include "palettes/builtin_palettes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kp {

class PictureCanvas;
class Prompts;

// The palette dialog: shows one of the four built-in palettes as a grid of swatches and, on OK, copies
// it over the palette it was given. Closing it any other way leaves that palette alone. With prompts it
// also loads the shown palette from a palette file (.gpl, .pal, .act) and saves it to one; the choice
// between keeping the tiles' indices and remapping their colours is for a caller whose document has
// tiles (replacePalette).
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(Palette& target, QWidget* parent = nullptr, Prompts* prompts = nullptr);

    // The palette the grid shows, which OK would copy.
    const Palette& shownPalette() const { return m_shown; }
    // Whether "Remap colours" rather than "Keep indices" is chosen.
    bool remapColours() const;

    QRadioButton* OpHL = nullptr;
    QRadioButton* OpU = nullptr;
    QRadioButton* OpD = nullptr;
    QRadioButton* OpAC = nullptr;
    QLabel* lblPalProm = nullptr;
    PictureCanvas* picPal = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdLoadPal = nullptr;
    QPushButton* cmdSavePal = nullptr;
    QRadioButton* OpKeepIdx = nullptr;
    QRadioButton* OpRemap = nullptr;

private:
    void optionClicked(QRadioButton* option, BuiltInPalette palette);
    void drawSwatches();
    void okClicked();
    void loadClicked();
    void saveClicked();

    Palette& m_target;
    Prompts* m_prompts;
    Palette m_shown{};
};

} // namespace kp
