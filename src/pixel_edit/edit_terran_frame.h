#pragma once

#include "pixel_edit/drawing_tool.h"

#include <QGroupBox>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace kp {

class ColourSwatch;
class PaletteGrid;
class PenWidthSample;

// The "Edit terran" frame `frmEditTerran`: the pixel-editing toggle, Apply and Cancel, the nine drawing
// tools, "Fill", the palette grid with its two swatches, and the pen width. It reports what the user
// asked for and shows the state it is handed.
class EditTerranFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit EditTerranFrame(QWidget* parent = nullptr);

    // The controls, named as their objectName.
    QPushButton* ChEdit = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* OpSelCol = nullptr;
    QPushButton* OpPen = nullptr;
    QPushButton* OpBrush = nullptr;
    QPushButton* OpEraser = nullptr;
    QPushButton* OpLine = nullptr;
    QPushButton* OpRect = nullptr;
    QPushButton* OpCircle = nullptr;
    QPushButton* OpFiller = nullptr;
    QPushButton* OpSelPix = nullptr;
    QPushButton* ChDrawFull = nullptr;
    PaletteGrid* picPal = nullptr;
    ColourSwatch* picFCol = nullptr;
    ColourSwatch* picCol = nullptr;
    QLabel* lblPWidth = nullptr;
    QScrollBar* HSPenWidth = nullptr;
    PenWidthSample* lnDW = nullptr;
    // The palette grid's menu: "Load palette file..." and "Save palette file...".
    QMenu* mnuPalette = nullptr;
    QAction* actLoadPalette = nullptr;
    QAction* actSavePalette = nullptr;

    // The tool buttons in ToolKind order.
    QPushButton* toolButton(ToolKind kind) const;
    ToolKind selectedTool() const;

    // On: the toggle checked and disabled, the tools, Apply and Cancel enabled. Off: the reverse, with
    // the toggle unchecked.
    void showEditing(bool on);

signals:
    // A press, move or release over the palette grid (see PaletteGrid::mouse).
    void paletteMouse(int buttons, QPointF pos);
    // The toggle was clicked; checked is its new state.
    void editClicked(bool checked);
    void applyClicked();
    void cancelClicked();
    void toolChosen(kp::ToolKind kind);
    void fillShapesToggled(bool on);
    // The pen-width bar's value changed or its thumb moved.
    void penWidthChanged(int width);
    void loadPaletteClicked();
    void savePaletteClicked();

private:
    void buildTools();
    void buildPalette();

    QButtonGroup* m_tools = nullptr;
};

} // namespace kp
