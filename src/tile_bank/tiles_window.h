#pragma once

#include "tile_bank/tile_paint_tool.h"
#include "tile_bank/tile_uses.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kp {

class SimilarTilesView;
class TileGridView;

// The "Tiles" tool window `frmTiles`: the chosen tile, the layer its commands use, the commands on
// cells, and the grid of every tile with the summary of the bank's uses. It keeps the uses current when
// told the document changed, and reports what the user asked for; its owner changes the document.
class TilesWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kInitialClientSize{520, 440};

    explicit TilesWindow(QWidget* parent = nullptr);

    // The document shown, for the life of the window.
    void setDocument(const KpDocument* doc);
    // Brings the uses, the chosen tile's range and the grid up to date with the document; the chosen
    // tile stays while it still exists. Without tilesChanged only cells changed, and the "Similar tiles"
    // window keeps its pairs rather than searching the bank again.
    void followDocument(bool tilesChanged = true);
    const TileUses& uses() const { return m_cache.uses(); }

    // The chosen tile, or kNoTile while the bank is empty.
    TileRef chosenTile() const;
    void chooseTile(int tile);
    TileLayer layer() const;
    bool painting() const;
    // Painting a cell with a tile sets its attribute too, to the one the tile has most often.
    bool attributesFromTiles() const;
    // The tiles painting picks among, in rising order: the chosen tile and, while "Paint with it" is on,
    // those added to it with Ctrl+click. Empty while the bank is.
    std::vector<TileRef> paintTiles() const;
    // What a stroke paints with now: the layer and the chosen tile; with several paint tiles, the random
    // choice among them by their uses in the file; with "Set attributes from tiles", each tile's most
    // common attribute in that layer.
    TileChoice paintChoice() const;

    // The context menu of a tile: "Replace its uses with..." and "Similar tiles...". Made anew for each
    // use; the caller owns it.
    QMenu* tileMenu(int tile);
    // Starts picking the tile to use instead of tile: the next click on a tile picks it, Esc cancels.
    void beginReplacePick(int tile);
    void cancelReplacePick();
    // The tile whose uses a pick will replace, or -1 while no pick is on.
    int replacing() const { return m_replaceFrom; }
    // Shows the "Similar tiles" window over this document (made at the first call); while it is open,
    // followDocument finds its pairs again.
    void openSimilarTiles();

    // Shows the window with the keyboard in the tile number; the first time at its initial size, beside
    // the main window.
    void open(const QWidget& mainWindow);
    // The window has a place already (the one it had in the last run): open() keeps it.
    void keepPlace() { m_placed = true; }

    QSpinBox* spTile = nullptr;
    QRadioButton* OpTileGround = nullptr;
    QRadioButton* OpTileTop = nullptr;
    QPushButton* cmdFillCells = nullptr;
    QPushButton* cmdSelectUses = nullptr;
    QCheckBox* ckPaintTile = nullptr;
    QCheckBox* ckTileAttributes = nullptr;
    TileGridView* picTiles = nullptr;
    QLabel* lblTileSummary = nullptr;
    // Null until "Similar tiles..." is first chosen.
    SimilarTilesView* frmSimilarTiles = nullptr;

signals:
    void fillClicked();
    // add: Shift was held, so the uses join the selection.
    void selectUsesClicked(bool add);
    // A double click on a tile's slot, after choosing it.
    void tileActivated(int tile);
    // "Paint with it" was ticked or cleared, by the user or by the window closing.
    void paintingChanged(bool on);
    void attributesFromTilesChanged(bool on);
    // Another tile or layer was chosen.
    void choiceChanged();
    // A pick chose tile to to take every use of tile from (never the same tile).
    void replaceUsesRequested(int from, int to);
    // "Similar tiles..." was chosen from a tile's menu; the window is open by then.
    void similarTilesRequested();
    // "Merge" in the Similar tiles window: every use of from is to become a use of to.
    void mergeRequested(int from, int to);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Painting with the tile ends when the window closes or hides: no stroke paints while the box that
    // turns it on is out of sight. A pick of the tile to use instead ends too.
    void hideEvent(QHideEvent* event) override;

private:
    void layOut();
    void showLimitWarning(bool on);
    void gridClicked(int tile);
    void gridCtrlClicked(int tile);
    void showSummary();

    std::vector<int> m_alsoPaint; // added with Ctrl+click, never the chosen tile
    int m_replaceFrom = -1;

    const KpDocument* m_doc = nullptr;
    TileUseCache m_cache;
    bool m_placed = false;
    bool m_shiftOnSelect = false;
};

} // namespace kp
