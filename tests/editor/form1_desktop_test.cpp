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
    kp::TilesWindow& tiles() { return *kptest::frmTiles(*m_form); }

    void keys(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    QString status() const { return kptest::staMain(*m_form)->lblStatus->text(); }
    // The title as the window system shows it, the modified mark put in.
    QString shownTitle() const {
        return m_form->windowHandle() ? m_form->windowHandle()->title() : QString();
    }
};

// -- "Paint with it" never paints unseen

TEST_F(DesktopWindow, HidingOrClosingTheTilesWindowEndsTilePainting) {
    open();
    kptest::OpEditBlock(*m_form)->click();
    const std::vector<kp::TileRef> ground = state().doc.terrains[0].ground.toVector();
    const std::vector<kp::TileRef> top = state().doc.terrains[0].top.toVector();

    const std::pair<const char*, std::function<void()>> hides[] = {
        {"F3", [this] { keys(Qt::Key_F3); }},
        {"the window closed", [this] { tiles().close(); }},
        {"cmdTiles", [this] { kptest::frmBlockEdit(*m_form)->cmdTiles->click(); }},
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
        EXPECT_EQ(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);

        hide();
        ASSERT_FALSE(tiles().isVisible());
        EXPECT_FALSE(tiles().ckPaintTile->isChecked());
        EXPECT_NE(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);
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
    kptest::OpEditBlock(*m_form)->click();
    keys(Qt::Key_F3);
    tiles().chooseTile(2);
    tiles().OpTileTop->click();
    tiles().ckPaintTile->click();
    EXPECT_TRUE(status().contains("Painting cells with tile 2 on the top layer")) << status().toStdString();
    EXPECT_EQ(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);
    // The text follows the choice at once, not only at the pointer's next move.
    tiles().chooseTile(5);
    EXPECT_TRUE(status().contains("Painting cells with tile 5 on the top layer")) << status().toStdString();
    tiles().OpTileGround->click();
    EXPECT_TRUE(status().contains("Painting cells with tile 5 on the ground layer")) << status().toStdString();
    // Attribute mode does not paint tiles: neither pointer nor text claims it.
    kptest::OpEditAttr(*m_form)->click();
    EXPECT_NE(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(status().contains("Painting")) << status().toStdString();
    kptest::OpEditBlock(*m_form)->click();
    EXPECT_EQ(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);
    tiles().ckPaintTile->click();
    EXPECT_NE(kptest::picEdit(*m_form)->cursor().shape(), Qt::CrossCursor);
}

// -- Paste leaves the mode as it found it

TEST_F(DesktopWindow, GivingUpAPasteGoesBackToTheModeItCameFromWithTheSelectionKept) {
    QGuiApplication::clipboard()->clear();
    open();
    kptest::OpEditBlock(*m_form)->click();
    selectCells({0, 0}, {1, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QLatin1String(kp::kCellClipMimeType)));
    selectCells({2, 1}, {3, 2}); // the selection the paste must not lose

    struct Case {
        const char* name;
        const char* mode;
        kp::EditMode editMode;
        bool rightClick; // else Esc
    };
    // Block mode first: its button, clicked, starts a new selection, as it always did.
    const Case cases[] = {
        {"blocks, Esc", "OpEditBlock", kp::EditMode::Block, false},
        {"ground, Esc", "OpEditGround", kp::EditMode::Ground, false},
        {"top, right click", "OpEditTop", kp::EditMode::Top, true},
        {"attributes, Esc", "OpEditAttr", kp::EditMode::Attribute, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!kptest::control<QPushButton>(*m_form, c.mode)->isChecked())
            kptest::control<QPushButton>(*m_form, c.mode)->click();
        keys(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(m_form->tools().paste().paste().has_value());
        EXPECT_EQ(state().editMode, kp::EditMode::Block);
        EXPECT_EQ(selection(), "..../..##/..##") << "the paste keeps the selection";
        if (c.rightClick) {
            mouse(QEvent::MouseButtonPress, centre(0, 0), Qt::RightButton, Qt::RightButton);
            mouse(QEvent::MouseButtonRelease, centre(0, 0), Qt::RightButton, Qt::NoButton);
        } else {
            keys(Qt::Key_Escape);
        }
        EXPECT_FALSE(m_form->tools().paste().paste().has_value());
        EXPECT_EQ(state().editMode, c.editMode);
        EXPECT_TRUE(kptest::control<QPushButton>(*m_form, c.mode)->isChecked());
        EXPECT_EQ(kptest::frmBlockEdit(*m_form)->isVisible(), c.editMode == kp::EditMode::Block);
        EXPECT_EQ(kptest::frmEditTerran(*m_form)->isVisible(),
                  c.editMode == kp::EditMode::Ground || c.editMode == kp::EditMode::Top);
        EXPECT_FALSE(state().doc.modified);
        // Back in block mode through a paste again, the selection is still the one made before.
        keys(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(selection(), "..../..##/..##");
        keys(Qt::Key_Escape);
    }

    // A paste that is placed stays in block mode with the placed cells selected.
    kptest::OpEditGround(*m_form)->click();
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(kptest::frmEditTerran(*m_form)->picCol) == draw; }, 1000))
        << std::hex << shown(kptest::frmEditTerran(*m_form)->picCol);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(kptest::frmEditTerran(*m_form)->picFCol) == secondary; }, 1000))
        << std::hex << shown(kptest::frmEditTerran(*m_form)->picFCol);
    EXPECT_EQ(kptest::frmEditTerran(*m_form)->picCol->colour(), draw);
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

    kptest::cmdCopy(*m_form)->click(); // a change
    EXPECT_EQ(shownTitle(), "fixture.kp* - KP Studio");
    m_form->undo();
    m_form->undo(true);
    EXPECT_EQ(shownTitle(), "fixture.kp* - KP Studio");
    kptest::cmdSave(*m_form)->click();
    EXPECT_EQ(shownTitle(), "fixture.kp - KP Studio");

    m_prompts->saveAnswers = {m_dir.filePath("renamed.kp")};
    kptest::cmdSaveAs(*m_form)->click();
    EXPECT_EQ(shownTitle(), "renamed.kp - KP Studio");

    kptest::cmdNew(*m_form)->click();
    EXPECT_EQ(shownTitle(), "Untitled - KP Studio");
    kptest::cmdCopy(*m_form)->click(); // nothing to copy: the document stays as it is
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
        kptest::cmdCopy(*m_form)->click();
        const int last = state().doc.terrainCount() - 1;
        const int shown = std::max(1, state().list.visibleItemCount);
        EXPECT_GE(last, kptest::VS1(*m_form)->value());
        EXPECT_LT(last, kptest::VS1(*m_form)->value() + shown) << "copy " << copies;
        state().selection.current = last;
        QApplication::processEvents();
    }
    ASSERT_GT(kptest::VS1(*m_form)->maximum(), 2);

    const auto wheel = [this](int delta) {
        QWidget* list = kptest::picList(*m_form);
        const QPointF at(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent e(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &e);
    };
    kptest::VS1(*m_form)->setValue(0);
    wheel(-120);
    EXPECT_EQ(kptest::VS1(*m_form)->value(), 1);
    wheel(-240);
    EXPECT_EQ(kptest::VS1(*m_form)->value(), 3);
    wheel(120);
    EXPECT_EQ(kptest::VS1(*m_form)->value(), 2);
    // A touchpad's small steps add up to a notch.
    wheel(-60);
    EXPECT_EQ(kptest::VS1(*m_form)->value(), 2);
    wheel(-60);
    EXPECT_EQ(kptest::VS1(*m_form)->value(), 3);
    // The selection stays: the wheel only scrolls.
    EXPECT_EQ(state().selection.current, state().doc.terrainCount() - 1);
}

TEST_F(DesktopWindow, NewTerrainsFromTheSelectionAndPastesComeIntoView) {
    open();
    state().selection.current = 2;
    for (int i = 0; i < 3; ++i)
        kptest::cmdCopy(*m_form)->click();
    kptest::VS1(*m_form)->setValue(0);
    QApplication::processEvents();
    state().selection.current = 0;
    kptest::OpEditBlock(*m_form)->click();
    selectCells({0, 0}, {1, 1});
    m_form->tools().blocks().newTerrainFromSelection();
    const int made = state().doc.terrainCount() - 1;
    const int shown = std::max(1, state().list.visibleItemCount);
    EXPECT_GT(kptest::VS1(*m_form)->value(), 0);
    EXPECT_LT(made, kptest::VS1(*m_form)->value() + shown);

    keys(Qt::Key_C, Qt::ControlModifier);
    kptest::VS1(*m_form)->setValue(0);
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    const int pasted = state().doc.terrainCount() - 1;
    EXPECT_EQ(pasted, made + 1);
    EXPECT_GE(pasted, kptest::VS1(*m_form)->value());
    EXPECT_LT(pasted, kptest::VS1(*m_form)->value() + shown);
}

// -- A newcomer can find how to draw

TEST_F(DesktopWindow, PressingEStartsPixelEditingWhereTheEditToggleCould) {
    open();
    EXPECT_EQ(kptest::frmEditTerran(*m_form)->ChEdit->toolTip(), "编辑");
    EXPECT_FALSE(kptest::frmEditTerran(*m_form)->OpPen->isEnabled());
    // An E typed into a text box is the box's.
    QTest::keyClick(tiles().spTile, Qt::Key_E);
    EXPECT_FALSE(state().pixelEditing);
    kptest::picList(*m_form)->setFocus();
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
    EXPECT_TRUE(kptest::frmEditTerran(*m_form)->ChEdit->isChecked());
    EXPECT_TRUE(kptest::frmEditTerran(*m_form)->OpPen->isEnabled());
    // Pressed again while editing, it does what a click on the greyed toggle does: nothing.
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
    kptest::frmEditTerran(*m_form)->cmdApply->click();
    EXPECT_FALSE(state().pixelEditing);

    // In block mode there is no toggle to press, and E leaves the selection alone.
    kptest::OpEditBlock(*m_form)->click();
    keys(Qt::Key_E);
    EXPECT_FALSE(state().pixelEditing);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    kptest::OpEditTop(*m_form)->click();
    keys(Qt::Key_E);
    EXPECT_TRUE(state().pixelEditing);
}

TEST_F(DesktopWindow, TheStatusBarSaysHowToStartDrawingWhileTheToolsAreGreyedOut) {
    open();
    const QString hint = "Press E or the Edit button to paint pixels";
    struct Case {
        const char* mode;
        bool hinted;
    };
    for (const Case& c : {Case{"OpEditGround", true}, Case{"OpEditTop", true},
                          Case{"OpEditAttr", false}, Case{"OpEditBlock", false}}) {
        kptest::control<QPushButton>(*m_form, c.mode)->click();
        mouse(QEvent::MouseMove, centre(1, 1), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(status().contains(hint), c.hinted) << status().toStdString();
        EXPECT_TRUE(status().contains("Cell 1, 1")) << status().toStdString();
    }
    kptest::OpEditGround(*m_form)->click();
    mouse(QEvent::MouseMove, centre(1, 1), Qt::NoButton, Qt::NoButton);
    kptest::frmEditTerran(*m_form)->ChEdit->click();
    mouse(QEvent::MouseMove, centre(2, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(status().contains(hint)) << "editing now: " << status().toStdString();
}

TEST_F(DesktopWindow, DeselectAndTheTerrainTypeBoxSayWhatTheyAreFor) {
    start();
    EXPECT_FALSE(kptest::frmBlockEdit(*m_form)->cmdUnsel->toolTip().isEmpty());
    EXPECT_FALSE(kptest::CbTerranType(*m_form)->toolTip().isEmpty());
}

} // namespace
