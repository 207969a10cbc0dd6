#pragma once

#include "canvas/block_selection.h"
#include "document/terrain_transform.h"

#include <QGroupBox>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace kp {

// The "Edit Blocks" frame `frmBlockEdit`: the terrain-type selector, the six selection tools,
// Deselect, the two cell commands, new terrain from selection, the two BMP exports and the two replaces
// from a picture, "Cut off border", sharing equal tiles, the Tiles window's button, the four flips and
// turns and "Terrain size...". It only reports what the user asked for; the owner fills the selector.
class BlockEditFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit BlockEditFrame(QWidget* parent = nullptr);

    bool clipBorder() const;

    QLabel* lblType = nullptr;
    QComboBox* CbTerranType = nullptr;
    QPushButton* OpSelRect = nullptr;
    QPushButton* OpSelBlock = nullptr;
    QPushButton* OpSelOrRect = nullptr;
    QPushButton* OpSelXorRect = nullptr;
    QPushButton* OpSelMinusRect = nullptr;
    QPushButton* OpSelAndRect = nullptr;
    QPushButton* cmdUnsel = nullptr;
    QPushButton* cmdDelBlock = nullptr;
    QPushButton* cmdExchg = nullptr;
    QPushButton* cmdToBlockset = nullptr;
    QPushButton* cmdToBMP = nullptr;
    QPushButton* cmdTopToBMP = nullptr;
    QPushButton* CkClipBorder = nullptr;
    QPushButton* cmdShareTiles = nullptr;
    QPushButton* cmdTiles = nullptr;
    QPushButton* cmdFromBMP = nullptr;
    QPushButton* cmdTopFromBMP = nullptr;
    // The flips and turns of block mode, in the row of "Cut off border", and "Terrain size..." below
    // them.
    QPushButton* cmdFlipH = nullptr;
    QPushButton* cmdFlipV = nullptr;
    QPushButton* cmdRotateCW = nullptr;
    QPushButton* cmdRotateCCW = nullptr;
    QPushButton* cmdTerrainSize = nullptr;

signals:
    void toolChosen(kp::SelectionTool tool);
    void deselectClicked();
    void deleteClicked();
    void exchangeClicked();
    void newTerrainClicked();
    void groundExportClicked();
    void topExportClicked();
    void shareTilesClicked();
    void tilesClicked();
    void groundReplaceClicked();
    void topReplaceClicked();
    void transformClicked(kp::CellTransform transform);
    void terrainSizeClicked();

private:
    QPushButton* pictureButton(const char* name, const char* tooltip, QRect place);

    QButtonGroup* m_tools = nullptr;
};

} // namespace kp
