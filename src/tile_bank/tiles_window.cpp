/*
 * Builds the tool window and turns what the user does in it into signals, reading the document but
 * not changing it. followDocument brings the use counts up to date first, then the number box,
 * grid and summary that depend on them. The number box and plain grid clicks both end in
 * chooseTile, which keeps box and grid in step. Two states change what a grid click means: the
 * extra paint tiles in m_alsoPaint, and a pending replacement in m_replaceFrom, which comes first.
 */
#include "tile_bank/tiles_window.h"

#include "document/tile_attributes.h"
#include "tile_bank/similar_tiles_view.h"
#include "tile_bank/tile_grid.h"
#include "tile_bank/tile_grid_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

namespace kp {

namespace {
// The second row of controls ends at 36 + 24 = 60, and the grid starts 8 pixels below it.
constexpr int kGridTop = 68;
constexpr int kMargin = 8;
constexpr int kSummaryHeight = 20;
} // namespace

TilesWindow::TilesWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmTiles"));
    setWindowTitle(tr("Tiles"));

    spTile = new QSpinBox(this);
    spTile->setObjectName(QStringLiteral("spTile"));
    spTile->setPrefix(tr("Tile "));
    spTile->setRange(0, 0);
    // A typed number counts once Enter is pressed (or the box is left), not digit by digit.
    spTile->setKeyboardTracking(false);
    spTile->setGeometry(8, 8, 90, 24);

    OpTileGround = new QRadioButton(tr("Ground"), this);
    OpTileGround->setObjectName(QStringLiteral("OpTileGround"));
    OpTileGround->setGeometry(106, 8, 70, 24);
    OpTileTop = new QRadioButton(tr("Top"), this);
    OpTileTop->setObjectName(QStringLiteral("OpTileTop"));
    OpTileTop->setGeometry(180, 8, 60, 24);
    auto* layers = new QButtonGroup(this);
    layers->addButton(OpTileGround);
    layers->addButton(OpTileTop);
    // Checked before the signals are connected, so building the window announces no choice.
    OpTileGround->setChecked(true);

    cmdFillCells = new QPushButton(tr("Fill selected cells"), this);
    cmdFillCells->setObjectName(QStringLiteral("cmdFillCells"));
    cmdFillCells->setGeometry(8, 36, 130, 24);
    cmdSelectUses = new QPushButton(tr("Select cells using it"), this);
    cmdSelectUses->setObjectName(QStringLiteral("cmdSelectUses"));
    cmdSelectUses->setGeometry(146, 36, 150, 24);
    cmdSelectUses->installEventFilter(this);
    ckPaintTile = new QCheckBox(tr("Paint with it"), this);
    ckPaintTile->setObjectName(QStringLiteral("ckPaintTile"));
    ckPaintTile->setGeometry(304, 36, 110, 24);
    ckTileAttributes = new QCheckBox(tr("Set attributes from tiles"), this);
    ckTileAttributes->setObjectName(QStringLiteral("ckTileAttributes"));
    ckTileAttributes->setGeometry(248, 8, 200, 24);

    picTiles = new TileGridView(this);
    lblTileSummary = new QLabel(this);
    lblTileSummary->setObjectName(QStringLiteral("lblTileSummary"));

    connect(spTile, &QSpinBox::valueChanged, this, &TilesWindow::chooseTile);
    connect(picTiles, &TileGridView::tileClicked, this, &TilesWindow::gridClicked);
    connect(picTiles, &TileGridView::tileCtrlClicked, this, &TilesWindow::gridCtrlClicked);
    connect(picTiles, &TileGridView::tileMenuRequested, this, [this](int tile, QPoint globalPos) {
        QMenu* menu = tileMenu(tile);
        // popup returns at once, so the menu has to delete itself; otherwise each request would
        // leave one more child on this window.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    });
    connect(picTiles, &TileGridView::tileDoubleClicked, this, [this](int tile) {
        chooseTile(tile);
        emit tileActivated(tile);
    });
    connect(cmdFillCells, &QPushButton::clicked, this, &TilesWindow::fillClicked);
    connect(cmdSelectUses, &QPushButton::clicked, this, [this] { emit selectUsesClicked(m_shiftOnSelect); });
    connect(ckPaintTile, &QCheckBox::toggled, this, [this](bool on) {
        // The tiles added with Ctrl+click are for painting only.
        if (!on) {
            // Emptied before paintingChanged goes out, so a receiver that asks for paintTiles gets
            // the chosen tile alone.
            m_alsoPaint.clear();
            picTiles->setAlsoChosen({});
        }
        emit paintingChanged(on);
    });
    connect(ckTileAttributes, &QCheckBox::toggled, this, &TilesWindow::attributesFromTilesChanged);
    // The two buttons exclude each other, so a change of layer toggles both; listening to one of
    // them announces it once.
    connect(OpTileTop, &QRadioButton::toggled, this, &TilesWindow::choiceChanged);

    resize(kInitialClientSize);
    // A hidden widget gets its resize event only when it is shown, so the first layout is made
    // here.
    layOut();
}

void TilesWindow::setDocument(const KpDocument* doc) {
    m_doc = doc;
    // The grid is given the address of the cache's uses, which stays good because update changes
    // that object in place.
    picTiles->setSource(doc, &m_cache.uses());
    followDocument();
}

void TilesWindow::followDocument(bool tilesChanged) {
    if (!m_doc)
        return;
    const TileUses& uses = m_cache.update(*m_doc);
    const int count = uses.tileCount();
    {
        // Only the range follows here; the chosen tile is kept unless it is gone.
        const QSignalBlocker quiet(spTile);
        // The box pulls its value into the new range: when the bank shrinks to 5 tiles, a chosen 7
        // becomes 4.
        spTile->setRange(0, std::max(0, count - 1));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{spTile, cmdFillCells, cmdSelectUses})
        w->setEnabled(count > 0);
    // Numbers at or past the count would index beyond the use counts in paintChoice.
    std::erase_if(m_alsoPaint, [count](int tile) { return tile >= count; });
    // With no pick on, m_replaceFrom is -1 and this cannot hold, even for an empty bank.
    if (m_replaceFrom >= count)
        cancelReplacePick();
    showSummary();
    picTiles->setChosen(count > 0 ? spTile->value() : -1);
    picTiles->setAlsoChosen(m_alsoPaint);
    picTiles->refresh();
    // A hidden list would only cost a search of the whole bank; it is found again when shown.
    if (frmSimilarTiles && frmSimilarTiles->isVisible()) {
        if (tilesChanged)
            frmSimilarTiles->followDocument();
        else
            frmSimilarTiles->followUses();
    }
}

void TilesWindow::openSimilarTiles() {
    if (!frmSimilarTiles) {
        frmSimilarTiles = new SimilarTilesView(this);
        frmSimilarTiles->setDocument(m_doc, &m_cache.uses());
        connect(frmSimilarTiles, &SimilarTilesView::mergeRequested, this, &TilesWindow::mergeRequested);
    } else {
        // This window's followDocument passes over a hidden list, so its pairs may be out of date
        // by now.
        frmSimilarTiles->followDocument();
    }
    frmSimilarTiles->show();
    frmSimilarTiles->raise();
    frmSimilarTiles->activateWindow();
}

TileRef TilesWindow::chosenTile() const {
    // For an empty bank the box still shows 0, so the count decides, not the box.
    return uses().tileCount() > 0 ? TileRef(spTile->value()) : kNoTile;
}

void TilesWindow::chooseTile(int tile) {
    if (tile < 0 || tile >= uses().tileCount())
        return;
    {
        // Unblocked, setValue would come back here through valueChanged, and choiceChanged would
        // go out twice.
        const QSignalBlocker quiet(spTile);
        spTile->setValue(tile);
    }
    // paintTiles adds the chosen tile itself, so leaving it among the extras would list it twice.
    std::erase(m_alsoPaint, tile);
    picTiles->setChosen(tile);
    picTiles->setAlsoChosen(m_alsoPaint);
    picTiles->showTile(tile);
    emit choiceChanged();
}

TileLayer TilesWindow::layer() const {
    return OpTileTop->isChecked() ? TileLayer::Top : TileLayer::Ground;
}

bool TilesWindow::painting() const {
    return ckPaintTile->isChecked();
}

bool TilesWindow::attributesFromTiles() const {
    return ckTileAttributes->isChecked();
}

std::vector<TileRef> TilesWindow::paintTiles() const {
    const TileRef chosen = chosenTile();
    if (chosen == kNoTile)
        return {};
    std::vector<TileRef> tiles{chosen};
    for (int tile : m_alsoPaint)
        tiles.push_back(TileRef(tile));
    // Chosen tile 9 with extras 12 and 4 gives 4, 9, 12.
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

TileChoice TilesWindow::paintChoice() const {
    TileChoice choice(layer(), chosenTile());
    const std::vector<TileRef> tiles = paintTiles();
    if (tiles.size() > 1) {
        std::vector<std::int32_t> numbers, counts;
        for (const TileRef tile : tiles) {
            numbers.push_back(tile);
            // The weight is the tile's uses in both layers, whichever layer is painted: 30 in the
            // ground and 2 in the top count as 32.
            counts.push_back(uses().ground[std::size_t(tile)] + uses().top[std::size_t(tile)]);
        }
        choice.variety = WeightedTileChoice(numbers, counts);
    }
    if (attributesFromTiles() && m_doc)
        choice.attributes =
            mostCommonAttributes(*m_doc, choice.layer == TileLayer::Top ? &Terrain::top : &Terrain::ground);
    return choice;
}

QMenu* TilesWindow::tileMenu(int tile) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuTile"));
    QAction* replace = menu->addAction(tr("Replace its uses with..."));
    replace->setObjectName(QStringLiteral("actReplaceUses"));
    connect(replace, &QAction::triggered, this, [this, tile] { beginReplacePick(tile); });
    QAction* similar = menu->addAction(tr("Similar tiles..."));
    similar->setObjectName(QStringLiteral("actSimilarTiles"));
    connect(similar, &QAction::triggered, this, [this] {
        openSimilarTiles();
        emit similarTilesRequested();
    });
    return menu;
}

void TilesWindow::beginReplacePick(int tile) {
    // The number may come from a menu opened before the bank shrank, so it is tested again.
    if (tile < 0 || tile >= uses().tileCount())
        return;
    m_replaceFrom = tile;
    picTiles->setCursor(Qt::PointingHandCursor);
    showSummary();
}

// Does nothing without a pick, so callers need not ask first.
void TilesWindow::cancelReplacePick() {
    if (m_replaceFrom < 0)
        return;
    m_replaceFrom = -1;
    picTiles->unsetCursor();
    showSummary();
}

void TilesWindow::gridClicked(int tile) {
    if (m_replaceFrom >= 0) {
        const int from = m_replaceFrom;
        // Ended before the signal, so a receiver that changes the document and calls
        // followDocument meets no pending pick. The tile number is copied first because this
        // resets it. Clicking the source tile itself just ends the pick.
        cancelReplacePick();
        if (tile != from)
            emit replaceUsesRequested(from, tile);
        return;
    }
    // A plain click goes back to painting with one tile, while a number entered in the box keeps
    // the other extras.
    m_alsoPaint.clear();
    picTiles->setAlsoChosen({});
    chooseTile(tile);
}

void TilesWindow::gridCtrlClicked(int tile) {
    // Extras make sense only while painting with a chosen tile; otherwise Ctrl is ignored, and
    // during a pick the click answers the pick.
    if (m_replaceFrom >= 0 || !painting() || chosenTile() == kNoTile)
        return gridClicked(tile);
    if (tile != chosenTile()) {
        // A second Ctrl+click takes the tile out again.
        const auto at = std::find(m_alsoPaint.begin(), m_alsoPaint.end(), tile);
        if (at == m_alsoPaint.end())
            m_alsoPaint.push_back(tile);
        else
            m_alsoPaint.erase(at);
        picTiles->setAlsoChosen(m_alsoPaint);
        emit choiceChanged();
    }
}

void TilesWindow::showSummary() {
    // The prompt has precedence, so a document change during a pick does not replace it with the
    // summary.
    if (m_replaceFrom >= 0) {
        lblTileSummary->setText(
            tr("Click the tile to use instead of tile %1 (Esc cancels)").arg(m_replaceFrom));
        showLimitWarning(false);
        return;
    }
    lblTileSummary->setText(tileSummary(uses()));
    showLimitWarning(nearTileLimit(uses().tileCount()));
}

void TilesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_replaceFrom >= 0) {
        cancelReplacePick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TilesWindow::showLimitWarning(bool on) {
    // Starting from the window's palette rather than the label's is what brings the normal colour
    // back when the warning ends.
    QPalette colours = palette();
    if (on)
        colours.setColor(QPalette::WindowText, QColor::fromRgb(kTileLimitWarning));
    lblTileSummary->setPalette(colours);
    QFont font = lblTileSummary->font();
    font.setBold(on);
    lblTileSummary->setFont(font);
}

void TilesWindow::open(const QWidget& mainWindow) {
    if (!m_placed) {
        m_placed = true;
        resize(kInitialClientSize);
        // The frame is not known before the window is shown; the main window's is the best guess.
        const QSize frame = mainWindow.frameGeometry().size() - mainWindow.size();
        const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
        // The frame is added to the client size: one that adds 16 by 39 pixels makes 520 x 440
        // into 536 x 479.
        move(besideMainWindow(mainWindow.frameGeometry(), kInitialClientSize + frame, available));
    }
    show();
    raise();
    activateWindow();
    spTile->setFocus(Qt::ActiveWindowFocusReason);
    // With the number selected, typing replaces it.
    spTile->selectAll();
}

bool TilesWindow::event(QEvent* event) {
    // A tool window shares its main window's shortcuts, and the main window's Esc would take the key
    // before keyPressEvent sees it; while a pick is on, Esc is this window's.
    if (event->type() == QEvent::ShortcutOverride && m_replaceFrom >= 0 &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, which
        // keyPressEvent then uses to end the pick.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TilesWindow::eventFilter(QObject* watched, QEvent* event) {
    // The button says only that it was clicked; whether Shift was held comes from the event that did it.
    if (watched == cmdSelectUses) {
        // The filter sees the event before the button does, so the flag is already set when
        // clicked is emitted on release.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)
            m_shiftOnSelect = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            m_shiftOnSelect = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
    }
    return QWidget::eventFilter(watched, event);
}

void TilesWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TilesWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A window manager hiding it along with a minimised main window is not the user closing it.
    if (!event->spontaneous()) {
        // Unticking runs the toggled handler, which also drops the extra tiles and emits
        // paintingChanged(false).
        ckPaintTile->setChecked(false);
        cancelReplacePick();
    }
}

void TilesWindow::layOut() {
    const int w = width(), h = height();
    // Laid out from the bottom up: at 520 x 440 the summary starts at 412 and the grid gets 504 x
    // 340. The lower bounds of 0 keep sizes from going negative in a tiny window.
    const int summaryTop = h - kMargin - kSummaryHeight;
    picTiles->setGeometry(kMargin, kGridTop, std::max(0, w - 2 * kMargin),
                          std::max(0, summaryTop - 4 - kGridTop));
    lblTileSummary->setGeometry(kMargin, summaryTop, std::max(0, w - 2 * kMargin), kSummaryHeight);
}

} // namespace kp
