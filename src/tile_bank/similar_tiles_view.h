#pragma once

#include "document/near_tiles.h"
#include "tile_bank/tile_uses.h"

#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kp {

// The "Similar tiles" tool window: the pairs of tiles whose pictures differ in at most the chosen number
// of pixels, each with both pictures side by side, the differing pixels and the uses, and "Merge", which
// asks for the one with fewer uses to be replaced by the other. Its owner changes the document and then
// calls followDocument.
class SimilarTilesView : public QWidget {
    Q_OBJECT

public:
    // A list of more rows is slow to build and no help to read, and the pairs of a large bank at a large
    // limit run into the millions; the count still says how many there are.
    static constexpr int kMostPairsShown = 500;
    static constexpr int kPictureScale = 2;
    static constexpr QSize kInitialClientSize{520, 440};

    explicit SimilarTilesView(QWidget* parent = nullptr);

    // The document and its uses shown, for the life of the window.
    void setDocument(const KpDocument* doc, const TileUses* uses);
    // Finds the pairs again, in the document as it is now.
    void followDocument();
    // After a change of cells only (the tiles as they were): the same pairs, their uses as they are now;
    // the chosen pair stays chosen.
    void followUses();
    // The pairs shown, and how many there are in all.
    const std::vector<NearTilePair>& pairs() const { return m_pairs; }
    std::size_t pairsFound() const { return m_found; }

    QSpinBox* spMaxDifference = nullptr;
    QLabel* lblSimilarCount = nullptr;
    QListWidget* lstSimilarTiles = nullptr;
    QPushButton* cmdMergeTiles = nullptr;

signals:
    // Every use of from is to become a use of to.
    void mergeRequested(int from, int to);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void mergeChosen();

    const KpDocument* m_doc = nullptr;
    const TileUses* m_uses = nullptr;
    std::vector<NearTilePair> m_pairs;
    std::size_t m_found = 0;
};

} // namespace kp
