// What the main window owes a person used to desktop editors: no mode that changes cells unseen, a paste
// that leaves the mode as it was, swatches that show the palette in use, a title that says what is open,
// the wheel over the list, the E key and a word on how to start drawing.

#include "canvas/block_edit_frame.h"
#include "clipboard/cell_clip.h"
#include "editor/status_bar.h"
#include "form1_fixture.h"
#include "pixel_edit/colour_swatch.h"
#include "support/cell_points.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tiles_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QMimeData>
#include <QWheelEvent>
#include <QWindow>

namespace {

using kptest::centre;

class DesktopWindow : public kptest::Form1Test {
protected:
    void open() { startOnFixture(); }
    kp::TilesWindow& tiles() { return *m_form->frmTiles; }

    void keys(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    QString status() const { return m_form->staMain->lblStatus->text(); }
    // The title as the window system shows it, the modified mark put in.
    QString shownTitle() const {
        return m_form->windowHandle() ? m_form->windowHandle()->title() : QString();
    }
};

// -- "Paint with it" never paints unseen

TEST_F(DesktopWindow, HidingOrClosingTheTilesWindowEndsTilePainting) {
    open();
    m_form->OpEditBlock->click();
    const std::vector<kp::TileRef> ground = state().doc.terrains[0].ground.toVector();
    const std::vector<kp::TileRef> top = state().doc.terrains[0].top.toVector();

    const std::pair<const char*, std::function<void()>> hides[] = {
        {"F3", [this] { keys(Qt::Key_F3); }},
        {"the window closed", [this] { tiles().close(); }},
        {"cmdTiles", [this] { m_form->frmBlockEdit->cmdTiles->click(); }},
    };
    for (const auto& [how, hide] : hides) {
        SCOPED_TRACE(how);
        keys(Qt::Key_F3);
        ASSERT_TRUE(tiles().isVisible());
        tiles().chooseTile(4);
        tiles().ckPaintTile->click();
        ASSERT_TRUE(tiles().painting());
        // While it paints, the window says so and the pointer shows it.
        mouse(QEvent::MouseMove, centre(1, 1), Qt::NoButton, Qt::NoButton);
        EXPECT_TRUE(status().contains("Painting cells with tile 4 on the ground layer"))
            << status().toStdString();
        EXPECT_FALSE(status().contains("selected")) << status().toStdString();
        EXPECT_EQ(m_form->picEdit->cursor().shape(), Qt::CrossCursor);

        hide();
        ASSERT_FALSE(tiles().isVisible());
        EXPECT_FALSE(tiles().ckPaintTile->isChecked());
        EXPECT_NE(m_form->picEdit->cursor().shape(), Qt::CrossCursor);
        EXPECT_FALSE(status().contains("Painting")) << status().toStdString();
        // A drag selects, as block mode shows.
        selectCells({0, 0}, {1, 1});
        EXPECT_EQ(selection(), "##../##../....");
        EXPECT_TRUE(status().contains("4 cells selected")) << status().toStdString();
        EXPECT_EQ(state().doc.terrains[0].ground, ground);
        EXPECT_EQ(state().doc.terrains[0].top, top);
        EXPECT_FALSE(state().doc.modified);
    }
}

TEST_F(DesktopWindow, ThePaintCursorAndTextFollowTheModeAndTheLayer) {
    open();
    m_form->OpEditBlock->click();
    keys(Qt::Key_F3);
    tiles().chooseTile(2);
    tiles().OpTileTop->click();
    tiles().ckPaintTile->click();
    EXPECT_TRUE(status().contains("Painting cells with tile 2 on the top layer")) << status().toStdString();
    EXPECT_EQ(m_form->picEdit->cursor().shape(), Qt::CrossCursor);
    // The text follows the choice at once, not only at the pointer's next move.
    tiles().chooseTile(5);
    EXPECT_TRUE(status().contains("Painting cells with tile 5 on the top layer")) << status().toStdString();
    tiles().OpTileGround->click();
    EXPECT_TRUE(status().contains("Painting cells with tile 5 on the ground layer")) << status().toStdString();
    // Attribute mode does not paint tiles: neither pointer nor text claims it.
    m_form->OpEditAttr->click();
    EXPECT_NE(m_form->picEdit->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(status().contains("Painting")) << status().toStdString();
    m_form->OpEditBlock->click();
    EXPECT_EQ(m_form->picEdit->cursor().shape(), Qt::CrossCursor);
    tiles().ckPaintTile->click();
    EXPECT_NE(m_form->picEdit->cursor().shape(), Qt::CrossCursor);
}

// -- Paste leaves the mode as it found it

TEST_F(DesktopWindow, GivingUpAPasteGoesBackToTheModeItCameFromWithTheSelectionKept) {
    QGuiApplication::clipboard()->clear();
    open();
    m_form->OpEditBlock->click();
    selectCells({0, 0}, {1, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QLatin1String(kp::kCellClipMimeType)));
    selectCells({2, 1}, {3, 2}); // the selection the paste must not lose

    struct Case {
        const char* name;
        QPushButton* kp::Form1::*mode;
        kp::EditMode editMode;
        bool rightClick; // else Esc
    };
    // Block mode first: its button, clicked, starts a new selection, as it always did.
    const Case cases[] = {
        {"blocks, Esc", &kp::Form1::OpEditBlock, kp::EditMode::Block, false},
        {"ground, Esc", &kp::Form1::OpEditGround, kp::EditMode::Ground, false},
        {"top, right click", &kp::Form1::OpEditTop, kp::EditMode::Top, true},
        {"attributes, Esc", &kp::Form1::OpEditAttr, kp::EditMode::Attribute, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!(m_form.get()->*c.mode)->isChecked())
            (m_form.get()->*c.mode)->click();
        keys(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(m_form->floatingPaste().has_value());
        EXPECT_EQ(state().editMode, kp::EditMode::Block);
        EXPECT_EQ(selection(), "..../..##/..##") << "the paste keeps the selection";
        if (c.rightClick) {
            mouse(QEvent::MouseButtonPress, centre(0, 0), Qt::RightButton, Qt::RightButton);
            mouse(QEvent::MouseButtonRelease, centre(0, 0), Qt::RightButton, Qt::NoButton);
        } else {
            keys(Qt::Key_Escape);
        }
        EXPECT_FALSE(m_form->floatingPaste().has_value());
        EXPECT_EQ(state().editMode, c.editMode);
        EXPECT_TRUE((m_form.get()->*c.mode)->isChecked());
        EXPECT_EQ(m_form->frmBlockEdit->isVisible(), c.editMode == kp::EditMode::Block);
        EXPECT_EQ(m_form->frmEditTerran->isVisible(),
                  c.editMode == kp::EditMode::Ground || c.editMode == kp::EditMode::Top);
        EXPECT_FALSE(state().doc.modified);
        // Back in block mode through a paste again, the selection is still the one made before.
        keys(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(selection(), "..../..##/..##");
        keys(Qt::Key_Escape);
    }

    // A paste that is placed stays in block mode with the placed cells selected.
    m_form->OpEditGround->click();
    keys(Qt::Key_V, Qt::ControlModifier);
    mouse(QEvent::MouseMove, centre(1, 2), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, centre(1, 2), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre(1, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    EXPECT_EQ(selection(), "..../..../.##.");
    EXPECT_TRUE(state().doc.modified);
}

// -- What you see is what you paint

TEST_F(DesktopWindow, TheSwatchesShowTheOpenedPalettesColoursAtOnce) {
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    state().pixelEdit.colours.drawIndex = 7;
    state().pixelEdit.colours.secondaryIndex = 30;
    // The draw colour's swatch sits in the secondary one's top-left corner: each is read where it shows.
    const auto shown = [this](const QWidget* swatch) {
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(m_form->winId())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        const QPoint at = swatch->mapTo(m_form.get(), swatch->rect().bottomRight() - QPoint(2, 2));
        return screen.pixel(at);
    };
    QTest::qWait(20);
    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    const QRgb draw = kptest::fixtureColour(7);
    const QRgb secondary = kptest::fixtureColour(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(m_form->frmEditTerran->picCol) == draw; }, 1000))
        << std::hex << shown(m_form->frmEditTerran->picCol);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(m_form->frmEditTerran->picFCol) == secondary; }, 1000))
        << std::hex << shown(m_form->frmEditTerran->picFCol);
    EXPECT_EQ(m_form->frmEditTerran->picCol->colour(), draw);
}

// -- The title says what is open

TEST_F(DesktopWindow, TheTitleSaysWhatIsOpenAndWhetherItIsSaved) {
    start();
    EXPECT_EQ(m_form->windowTitle(), "KP Studio");
    EXPECT_EQ(shownTitle(), "KP Studio");

    const QString path = QString::fromStdString(fixtureFile());
    m_form->OpenKPAction(path);
    EXPECT_EQ(shownTitle(), "fixture.kp - KP Studio");
    EXPECT_EQ(m_form->windowFilePath(), path);
    EXPECT_FALSE(m_form->isWindowModified());

    m_form->cmdCopy->click(); // a change
    EXPECT_EQ(shownTitle(), "fixture.kp* - KP Studio");
    m_form->onUndo();
    m_form->onRedo();
    EXPECT_EQ(shownTitle(), "fixture.kp* - KP Studio");
    m_form->cmdSave->click();
    EXPECT_EQ(shownTitle(), "fixture.kp - KP Studio");

    m_prompts->saveAnswers = {m_dir.filePath("renamed.kp")};
    m_form->cmdSaveAs->click();
    EXPECT_EQ(shownTitle(), "renamed.kp - KP Studio");

    m_form->cmdNew->click();
    EXPECT_EQ(shownTitle(), "Untitled - KP Studio");
    m_form->cmdCopy->click(); // nothing to copy: the document stays as it is
    EXPECT_EQ(shownTitle(), "Untitled - KP Studio");

    // A file that cannot be read leaves nothing open.
    const std::string broken = kptest::writeFixture(m_dir, "broken.kp", {'K', 'T', 'P', '1'});
    m_prompts->answers = {kp::PromptAnswer::Ok};
    m_form->OpenKPAction(QString::fromStdString(broken));
    EXPECT_EQ(shownTitle(), "KP Studio");
}

// -- The wheel over the list, and new terrains in view

TEST_F(DesktopWindow, TheWheelOverTheListScrollsItAndCopiesComeIntoView) {
    open();
    // Copies of the last terrain: 4, 5 and 6 terrains, three of them in view at a time; each new one is
    // scrolled into view.
    state().selection.current = 2;
    for (int copies = 0; copies < 3; ++copies) {
        m_form->cmdCopy->click();
        const int last = state().doc.terrainCount() - 1;
        const int shown = std::max(1, state().list.visibleItemCount);
        EXPECT_GE(last, m_form->VS1->value());
        EXPECT_LT(last, m_form->VS1->value() + shown) << "copy " << copies;
        state().selection.current = last;
        QApplication::processEvents();
    }
    ASSERT_GT(m_form->VS1->maximum(), 2);

    const auto wheel = [this](int delta) {
        QWidget* list = m_form->picList;
        const QPointF at(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent e(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &e);
    };
    m_form->VS1->setValue(0);
    wheel(-120);
    EXPECT_EQ(m_form->VS1->value(), 1);
    wheel(-240);
    EXPECT_EQ(m_form->VS1->value(), 3);
    wheel(120);
    EXPECT_EQ(m_form->VS1->value(), 2);
    // A touchpad's small steps add up to a notch.
    wheel(-60);
    EXPECT_EQ(m_form->VS1->value(), 2);
    wheel(-60);
    EXPECT_EQ(m_form->VS1->value(), 3);
    // The selection stays: the wheel only scrolls.
    EXPECT_EQ(state().selection.current, state().doc.terrainCount() - 1);
}

TEST_F(DesktopWindow, NewTerrainsFromTheSelectionAndPastesComeIntoView) {
    open();
    state().selection.current = 2;
    for (int i = 0; i < 3; ++i)
        m_form->cmdCopy->click();
    m_form->VS1->setValue(0);
    QApplication::processEvents();
    state().selection.current = 0;
    m_form->OpEditBlock->click();
    selectCells({0, 0}, {1, 1});
    m_form->onNewTerrainFromSelection();
    const int made = state().doc.terrainCount() - 1;
    const int shown = std::max(1, state().list.visibleItemCount);
    EXPECT_GT(m_form->VS1->value(), 0);
    EXPECT_LT(made, m_form->VS1->value() + shown);

    keys(Qt::Key_C, Qt::ControlModifier);
    m_form->VS1->setValue(0);
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    const int pasted = state().doc.terrainCount() - 1;
    EXPECT_EQ(pasted, made + 1);
    EXPECT_GE(pasted, m_form->VS1->value());
    EXPECT_LT(pasted, m_form->VS1->value() + shown);
}

// -- A newcomer can find how to draw

TEST_F(DesktopWindow, PressingEStartsPixelEditingWhereTheEditToggleCould) {
    open();
    EXPECT_EQ(m_form->frmEditTerran->ChEdit->toolTip(), "编辑");
    EXPECT_FALSE(m_form->frmEditTerran->OpPen->isEnabled());
    // An E typed into a text box is the box's.
    QTest::keyClick(tiles().spTile, Qt::Key_E);
    EXPECT_FALSE(state().pixelEditing);
    m_form->picList->setFocus();
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
    EXPECT_TRUE(m_form->frmEditTerran->ChEdit->isChecked());
    EXPECT_TRUE(m_form->frmEditTerran->OpPen->isEnabled());
    // Pressed again while editing, it does what a click on the greyed toggle does: nothing.
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
    m_form->frmEditTerran->cmdApply->click();
    EXPECT_FALSE(state().pixelEditing);

    // In block mode there is no toggle to press, and E leaves the selection alone.
    m_form->OpEditBlock->click();
    keys(Qt::Key_E);
    EXPECT_FALSE(state().pixelEditing);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    m_form->OpEditTop->click();
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
}

TEST_F(DesktopWindow, TheStatusBarSaysHowToStartDrawingWhileTheToolsAreGreyedOut) {
    open();
    const QString hint = "Press E or the Edit button to paint pixels";
    struct Case {
        QPushButton* kp::Form1::*mode;
        bool hinted;
    };
    for (const Case& c : {Case{&kp::Form1::OpEditGround, true}, Case{&kp::Form1::OpEditTop, true},
                          Case{&kp::Form1::OpEditAttr, false}, Case{&kp::Form1::OpEditBlock, false}}) {
        (m_form.get()->*c.mode)->click();
        mouse(QEvent::MouseMove, centre(1, 1), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(status().contains(hint), c.hinted) << status().toStdString();
        EXPECT_TRUE(status().contains("Cell 1, 1")) << status().toStdString();
    }
    m_form->OpEditGround->click();
    mouse(QEvent::MouseMove, centre(1, 1), Qt::NoButton, Qt::NoButton);
    m_form->frmEditTerran->ChEdit->click();
    mouse(QEvent::MouseMove, centre(2, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(status().contains(hint)) << "editing now: " << status().toStdString();
}

TEST_F(DesktopWindow, DeselectAndTheTerrainTypeBoxSayWhatTheyAreFor) {
    start();
    EXPECT_FALSE(m_form->frmBlockEdit->cmdUnsel->toolTip().isEmpty());
    EXPECT_FALSE(m_form->CbTerranType->toolTip().isEmpty());
}

} // namespace
