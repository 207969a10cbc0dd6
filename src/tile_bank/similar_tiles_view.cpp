/*
 * Lists the pairs of tiles that differ in few pixels and asks for the chosen pair to be merged.
 * followDocument searches again and rebuilds the list, while followUses only rewrites the texts.
 * Row i of the list always stands for m_pairs[i], so both are emptied and filled together. The
 * view changes no tile itself: mergeRequested leaves that to its receiver, and the list stays as
 * it is until followDocument runs again.
 */
#include "tile_bank/similar_tiles_view.h"

#include "tile_bank/similar_tiles.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace kp {

namespace {
constexpr int kEdge = 8; // between the window's edges and its controls
// The top row ends at 8 + 24 = 32, which leaves 8 pixels above the list.
constexpr int kListTop = 40;
constexpr int kButtonHeight = 24;
} // namespace

SimilarTilesView::SimilarTilesView(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmSimilarTiles"));
    setWindowTitle(tr("Similar tiles"));

    spMaxDifference = new QSpinBox(this);
    spMaxDifference->setObjectName(QStringLiteral("spMaxDifference"));
    spMaxDifference->setPrefix(tr("At most "));
    spMaxDifference->setSuffix(tr(" pixels"));
    spMaxDifference->setRange(0, kMaxNearDifference);
    spMaxDifference->setValue(16);
    // Every search reads the whole bank: one when the number is settled, not one per digit.
    spMaxDifference->setKeyboardTracking(false);
    spMaxDifference->setGeometry(kEdge, kEdge, 170, kButtonHeight);

    lblSimilarCount = new QLabel(this);
    lblSimilarCount->setObjectName(QStringLiteral("lblSimilarCount"));

    lstSimilarTiles = new QListWidget(this);
    lstSimilarTiles->setObjectName(QStringLiteral("lstSimilarTiles"));
    // Must match the size similarPairPicture produces; a smaller icon size would shrink the
    // pictures and blur single pixels.
    const int side = kTileSide * kPictureScale;
    lstSimilarTiles->setIconSize(QSize(3 * side + 2 * kPairGap, side));
    lstSimilarTiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSimilarTiles->setUniformItemSizes(true);

    cmdMergeTiles = new QPushButton(tr("Merge"), this);
    cmdMergeTiles->setObjectName(QStringLiteral("cmdMergeTiles"));
    cmdMergeTiles->setEnabled(false);

    // The slot takes no argument, so Qt drops the new value and followDocument reads it from the
    // box.
    connect(spMaxDifference, &QSpinBox::valueChanged, this, &SimilarTilesView::followDocument);
    // The row is -1 when no item is current, for instance after the list is cleared.
    connect(lstSimilarTiles, &QListWidget::currentRowChanged, this,
            [this](int row) { cmdMergeTiles->setEnabled(row >= 0); });
    connect(cmdMergeTiles, &QPushButton::clicked, this, &SimilarTilesView::mergeChosen);

    resize(kInitialClientSize);
    // A hidden widget gets its resize event only when it is shown, so the controls are placed here
    // once by hand.
    layOut();
}

// Both objects are borrowed and must stay alive while they are set. If either is null the list is
// emptied.
void SimilarTilesView::setDocument(const KpDocument* doc, const TileUses* uses) {
    m_doc = doc;
    m_uses = uses;
    followDocument();
}

void SimilarTilesView::followDocument() {
    lstSimilarTiles->clear();
    m_pairs.clear();
    // Reset here because the search, which fills it in, is skipped without a document or use
    // counts.
    m_found = 0;
    if (m_doc && m_uses)
        m_pairs = nearTilePairs(m_doc->tiles, spMaxDifference->value(), kMostPairsShown, m_found);
    const int shown = int(m_pairs.size());
    // m_uses can be dereferenced in the loop: without it there was no search and there are no
    // pairs.
    for (int i = 0; i < shown; ++i) {
        const NearTilePair& pair = m_pairs[std::size_t(i)];
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(similarPairText(pair, *m_uses), lstSimilarTiles);
        item->setIcon(QPixmap::fromImage(similarPairPicture(*m_doc, pair, kPictureScale)));
    }
    // m_found counts all pairs found, m_pairs only those kept: 500 found with 200 kept reads "500
    // pairs, the first 200 shown".
    if (m_found == 0)
        lblSimilarCount->setText(tr("No similar tiles"));
    else if (std::size_t(shown) < m_found)
        lblSimilarCount->setText(tr("%1 pairs, the first %2 shown").arg(m_found).arg(shown));
    else
        lblSimilarCount->setText(tr("%1 pairs").arg(m_found));
    cmdMergeTiles->setEnabled(false);
}

// Keeps the search result, the pictures and the chosen row, so it is enough only while the tiles
// and the palette are unchanged.
void SimilarTilesView::followUses() {
    if (!m_doc || !m_uses)
        return;
    for (int i = 0; i < lstSimilarTiles->count(); ++i)
        lstSimilarTiles->item(i)->setText(similarPairText(m_pairs[std::size_t(i)], *m_uses));
}

void SimilarTilesView::mergeChosen() {
    const int row = lstSimilarTiles->currentRow();
    if (row < 0 || row >= int(m_pairs.size()) || !m_uses)
        return;
    // The direction is worked out at the click from the present use counts, so it may differ from
    // what held when the pair was listed.
    const TileMerge merge = mergeOfPair(m_pairs[std::size_t(row)], *m_uses);
    emit mergeRequested(merge.from, merge.to);
}

void SimilarTilesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void SimilarTilesView::layOut() {
    const int w = width(), h = height();
    const int inner = std::max(0, w - 2 * kEdge);
    // 186 is the edge of 8, the number box's width of 170 and a gap of 8; it has to change along
    // with that width.
    lblSimilarCount->setGeometry(186, kEdge, std::max(0, w - 186 - kEdge), kButtonHeight);
    const int buttonTop = h - kEdge - kButtonHeight;
    // In a window 300 high the button starts at 268 and the list gets 268 - 8 - 40 = 220. In a
    // very low window the height stops at 0 instead of going negative.
    lstSimilarTiles->setGeometry(kEdge, kListTop, inner, std::max(0, buttonTop - 8 - kListTop));
    cmdMergeTiles->setGeometry(kEdge, buttonTop, 100, kButtonHeight);
}

} // namespace kp
