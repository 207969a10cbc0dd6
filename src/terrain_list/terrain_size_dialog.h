#pragma once

#include "document/terrain_resize.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QPushButton;
class QSpinBox;

namespace kp {

// The "Terrain size" dialog: the new width and height (1 ... 255 each) and the anchor, nine option
// buttons in a 3 x 3 grid, the old cells keeping their place relative to the chosen one. It only asks;
// the caller resizes.
class TerrainSizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit TerrainSizeDialog(const TerrainSize& current, QWidget* parent = nullptr);

    // What OK would give.
    TerrainSize chosen() const;

    QSpinBox* spnWidth = nullptr;
    QSpinBox* spnHeight = nullptr;
    // North-west to south-east, row by row.
    std::array<QPushButton*, 9> OpAnchor{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QButtonGroup* m_anchors = nullptr;
};

} // namespace kp
