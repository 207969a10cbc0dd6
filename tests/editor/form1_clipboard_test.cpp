// Copy, cut and paste of cells in the main window, driven through key and mouse events as a person
// gives them, with the clipboard of this process.

#include "clipboard/cell_clip.h"
#include "clipboard/cell_paste.h"
#include "clipboard/clipboard_mime.h"
#include "document/kp_writer.h"
#include "form1_fixture.h"
#include "palettes/builtin_palettes.h"
#include "support/cell_points.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_painter/tile_painter.h"

#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using kptest::centre;

class Form1Clipboard : public kptest::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        QGuiApplication::clipboard()->clear();
        startOnFixture();
    }
    const kp::Terrain& terrain(int t = 0) { return state().doc.terrains.at(std::size_t(t)); }

    void moveTo(QPoint pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
    void blockMode() { QTest::mouseClick(kptest::OpEditBlock(*m_form), Qt::LeftButton); }
    std::vector<int> selected() {
        std::vector<int> cells;
        const auto& mask = state().blocks.mask();
        if (mask)
            for (std::size_t i = 0; i < mask->flags().size(); ++i)
                if (mask->flags()[i])
                    cells.push_back(int(i));
        return cells;
    }
};

TEST_F(Form1Clipboard, CopyThenPasteFloatsUnderThePointerAndAClickPlacesIt) {
    blockMode();
    selectCells({0, 0}, {1, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1})) << "the keys kept the selection";
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kp::kCellClipMimeType));

    const kp::Terrain source = terrain();
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_form->tools().paste().paste());
    moveTo(centre(2, 1));
    EXPECT_EQ(m_form->tools().paste().paste()->cell, QPoint(2, 1));
    // The copy shows where it would land, with its red outline.
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(64, 32), kp::kFloatingPasteOutline);
    EXPECT_EQ(bytes(), before) << "nothing changes before the click";
    click(centre(2, 1));
    EXPECT_FALSE(m_form->tools().paste().paste());

    kp::Terrain expected = source;
    for (int c : {0, 1}) {
        expected.ground[std::size_t(6 + c)] = source.ground[std::size_t(c)];
        expected.top[std::size_t(6 + c)] = source.top[std::size_t(c)];
        expected.attributes[std::size_t(6 + c)] = source.attributes[std::size_t(c)];
    }
    EXPECT_EQ(terrain(), expected);
    EXPECT_EQ(state().doc.tileCount(), 6);
    EXPECT_TRUE(state().doc.modified);
    EXPECT_EQ(selected(), (std::vector<int>{6, 7}));
    expectOneStep(before, "paste");
}

// Ctrl+Z while cells float drops them, as Esc does; the change before them stays until the next Ctrl+Z.
TEST_F(Form1Clipboard, UndoWithCellsFloatingDropsThemAndTakesNoEarlierStepBack) {
    const struct {
        const char* name;
        std::function<void()> floatCells;
    } floats[] = {
        {"a paste",
         [&] {
             keys(Qt::Key_C, Qt::ControlModifier);
             keys(Qt::Key_V, Qt::ControlModifier);
             moveTo(centre(2, 1));
         }},
        {"lifted cells", [&] { keys(Qt::Key_X); }},
    };
    blockMode();
    for (const auto& f : floats) {
        SCOPED_TRACE(f.name);
        const std::vector<std::uint8_t> original = bytes();
        selectCells({3, 2}, {3, 2});
        keys(Qt::Key_Delete);
        const std::vector<std::uint8_t> deleted = bytes();
        ASSERT_NE(deleted, original);
        selectCells({0, 0}, {1, 0});
        f.floatCells();
        ASSERT_TRUE(m_form->tools().paste().paste());
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(m_form->tools().paste().paste()) << "the float is dropped";
        EXPECT_EQ(bytes(), deleted) << "the delete before it stays";
        EXPECT_FALSE(m_form->session().history().canRedo()) << "no step was taken back";
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(bytes(), original) << "the next Ctrl+Z takes the delete back";
    }
}

// Copied cells give other programs a PNG whose empty-colour pixels are transparent, like the cells left
// out of the selection; every other pixel is the cells' own colour.
TEST_F(Form1Clipboard, CopiedCellsPngShowsTheEmptyColourTransparent) {
    blockMode();
    keys(Qt::Key_A, Qt::ControlModifier);
    keys(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray bytes = data->data(QString::fromLatin1(kp::kCellClipMimeType));
    kp::CellClip clip;
    ASSERT_TRUE(
        kp::decodeCellClip(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, clip)
            .ok());
    const QImage shown = kp::clipPicture(clip);
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), shown.size());
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            const bool seeThrough = c == kp::kEmptyColor || qAlpha(c) == 0;
            if (seeThrough)
                EXPECT_EQ(qAlpha(png.pixel(x, y)), 0) << x << "," << y;
            else
                EXPECT_EQ(png.pixel(x, y), c) << x << "," << y;
        }
    // The fixture's tiles show no pixel of the empty colour: cells made for it do.
    kp::CellClip made;
    made.width = 2;
    made.height = 1;
    made.palette[5] = {0, 0, 88, 0}; // blue, green, red: the empty colour
    made.palette[6] = {30, 20, 10, 0};
    kp::Tile tile{};
    for (std::size_t i = 0; i < tile.size(); ++i)
        tile[i] = i % 2 ? 5 : 6;
    made.tiles = {tile};
    made.cells = {{true, 0, -1, 0}, {true, -1, -1, 0}};
    std::unique_ptr<QMimeData> ours(kp::cellClipMimeData(made));
    const QImage picture = QImage::fromData(ours->data(QStringLiteral("image/png")), "PNG")
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(64, 32));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(40, 3)})
        EXPECT_EQ(picture.pixel(p), p.x() == 1 ? 0u : p.x() == 0 ? qRgb(10, 20, 30) : 0u) << p.x();
}

TEST_F(Form1Clipboard, EscapeAndRightClickCancelAndEscapeThenClearsTheSelection) {
    blockMode();
    selectCells({0, 0}, {0, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_form->tools().paste().paste());
    keys(Qt::Key_Escape);
    EXPECT_FALSE(m_form->tools().paste().paste());
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    keys(Qt::Key_V, Qt::ControlModifier);
    click(centre(3, 2), Qt::RightButton);
    EXPECT_FALSE(m_form->tools().paste().paste());
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    EXPECT_EQ(bytes(), before);
    keys(Qt::Key_Escape);
    EXPECT_TRUE(selected().empty());
    // With nothing selected a copy beeps and leaves the clipboard alone.
    m_prompts->shown.clear();
    keys(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, QStringLiteral("beep"));
}

TEST_F(Form1Clipboard, CutClearsSelectAllAndDeleteClearEverything) {
    blockMode();
    selectCells({1, 0}, {2, 1});
    const kp::Terrain source = terrain();
    std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_X, Qt::ControlModifier);
    for (std::size_t i : {1u, 2u, 5u, 6u}) {
        EXPECT_EQ(terrain().ground[i], kp::kNoTile);
        EXPECT_EQ(terrain().top[i], kp::kNoTile);
        EXPECT_EQ(terrain().attributes[i], source.attributes[i]);
    }
    expectOneStep(before, "cut");
    kp::CellClip clip;
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(kp::kCellClipMimeType);
    ASSERT_TRUE(kp::decodeCellClip(
                    {reinterpret_cast<const std::uint8_t*>(copied.data()), std::size_t(copied.size())}, clip)
                    .ok());
    EXPECT_EQ(clip.width, 2);
    EXPECT_EQ(clip.height, 2);

    keys(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 12u);
    before = bytes();
    keys(Qt::Key_Delete);
    EXPECT_TRUE(
        std::all_of(terrain().ground.begin(), terrain().ground.end(), [](kp::TileRef r) { return r < 0; }));
    expectOneStep(before, "delete");
}

TEST_F(Form1Clipboard, PasteAsNewTerrainFromAnyModeAndPicturesFromOtherPrograms) {
    blockMode();
    selectCells({0, 0}, {1, 1});
    keys(Qt::Key_C, Qt::ControlModifier);
    QTest::mouseClick(kptest::OpEditGround(*m_form), Qt::LeftButton);
    std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(state().doc.terrainCount(), 4);
    EXPECT_EQ(state().selection.current, 3);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    EXPECT_EQ(terrain(3).width, 2);
    EXPECT_EQ(terrain(3).ground[0], terrain(0).ground[0]);
    EXPECT_EQ(terrain(3).top[1], terrain(0).top[1]);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
    expectOneStep(before, "paste as new terrain");

    // A picture another program put there: 40 x 10 pixels, two cells, the palette kept.
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
    const kp::Palette palette = state().doc.palette();
    before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(state().doc.terrainCount(), 5);
    EXPECT_EQ(terrain(4).width, 2);
    EXPECT_EQ(terrain(4).height, 1);
    EXPECT_EQ(state().doc.palette(), palette);
    expectOneStep(before, "picture pasted");

    QGuiApplication::clipboard()->setImage(QImage(8161, 2, QImage::Format_RGB32));
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_EQ(state().doc.terrainCount(), 5);

    auto* damaged = new QMimeData;
    damaged->setData(QString::fromLatin1(kp::kCellClipMimeType), QByteArray("KPCC\2\0", 6));
    QGuiApplication::clipboard()->setMimeData(damaged);
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_FALSE(m_form->tools().paste().paste());
}

TEST_F(Form1Clipboard, APictureIntoAnEmptyDocumentTakesTheStandardPalette) {
    QTest::mouseClick(kptest::cmdNew(*m_form), Qt::LeftButton);
    ASSERT_EQ(state().doc.terrainCount(), 0);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 255, 255));
    QGuiApplication::clipboard()->setImage(picture);
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(state().doc.terrainCount(), 1);
    EXPECT_EQ(state().doc.terrainType, kp::kOstrel);
    EXPECT_EQ(state().doc.bitmapInfo.header, kp::BitmapInfo::editorHeader());
    EXPECT_EQ(state().doc.palette(), kp::LoadBuiltInPalette(kp::BuiltInPalette::Std));
    EXPECT_EQ(state().doc.tileCount(), 1);
}

TEST_F(Form1Clipboard, TheFloatingPasteIsZoomedWithTheCanvas) {
    blockMode();
    selectCells({0, 0}, {0, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    m_form->views().setZoom(2);
    keys(Qt::Key_V, Qt::ControlModifier);
    moveTo(centre(1, 1, 2));
    ASSERT_TRUE(m_form->tools().paste().paste());
    EXPECT_EQ(m_form->tools().paste().paste()->cell, QPoint(1, 1));
    const QImage& canvas = kptest::picEdit(*m_form)->image();
    EXPECT_EQ(canvas.pixel(64, 64), kp::kFloatingPasteOutline);
    EXPECT_EQ(canvas.pixel(127, 127), kp::kFloatingPasteOutline);
    EXPECT_NE(canvas.pixel(128, 128), kp::kFloatingPasteOutline);
    click(centre(1, 1, 2));
    EXPECT_EQ(terrain().ground[5], terrain().ground[0]);
}

TEST_F(Form1Clipboard, TheKeysLeaveTheSelectionAloneWhereverTheFocusIs) {
    blockMode();
    selectCells({0, 0}, {1, 1});
    const std::vector<int> chosen{0, 1, 4, 5};
    for (QWidget* focus : {static_cast<QWidget*>(kptest::picList(*m_form)), static_cast<QWidget*>(kptest::picEdit(*m_form))}) {
        focus->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        keys(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(selected(), chosen) << "Ctrl+C";
        keys(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(selected(), chosen) << "Ctrl+X";
        keys(Qt::Key_Delete);
        EXPECT_EQ(selected(), chosen) << "Delete";
        EXPECT_EQ(state().selection.current, 0);
    }
    keys(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 12u);
}

TEST_F(Form1Clipboard, PastingPastTheTileLimitWarnsAndChangesNothing) {
    // 32767 distinct tiles, each named once; a picture of two new tiles would make 32769.
    kp::KpDocument& doc = state().doc;
    doc.tiles.clear();
    kp::Tile t{};
    for (int k = 0; k < 32767; ++k) {
        t[0] = std::uint8_t(k);
        t[1] = std::uint8_t(k >> 8);
        doc.tiles.push_back(t);
    }
    kp::Terrain big = kp::Terrain::blank(255, 129);
    for (int k = 0; k < 32767; ++k)
        big.ground[std::size_t(k)] = kp::TileRef(k);
    doc.terrains = {big};
    state().selection = {};
    const std::vector<std::uint8_t> before = bytes();

    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(40, 3, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Warning);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(state().doc.terrainCount(), 1);
    // No step was recorded: undo goes back past it to the file as opened.
    EXPECT_FALSE(m_form->history().canUndo());
}

} // namespace
