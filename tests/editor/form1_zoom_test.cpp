// Zoom in the main window: the keys and the wheel, the picture, and every tool at 4x doing exactly
// what it does at 1x.

#include "canvas/canvas_mapping.h"
#include "editor/status_bar.h"
#include "form1_fixture.h"
#include "pixel_edit/palette_grid.h"
#include "terrain_list/terrain_list_view.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>

namespace {

using Steps = std::vector<QPoint>;

// A main window on the fixture, large enough for the first terrain at 4x.
class Form1Zoom : public kptest::Form1Test {
protected:
    void open(kp::Form1& form) {
        form.startUp({QStringLiteral("kpstudio"), QString::fromStdString(m_path)});
        form.resize(1100, 760);
        QApplication::processEvents();
    }
    void open() {
        m_path = fixtureFile();
        open(*m_form);
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }
    kp::EditorState& state() { return m_form->session().work(); }

    void keys(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    static void mouse(kp::Form1& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPoint at) {
        QWidget* canvas = kptest::picEdit(form);
        QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    // A press at the first point, moves through the rest and a release at the last.
    static void stroke(kp::Form1& form, const Steps& points, Qt::MouseButton button = Qt::LeftButton) {
        mouse(form, QEvent::MouseButtonPress, button, button, points.front());
        for (const QPoint at : points)
            mouse(form, QEvent::MouseMove, Qt::NoButton, button, at);
        mouse(form, QEvent::MouseButtonRelease, button, Qt::NoButton, points.back());
    }
    void wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWidget* canvas = kptest::picEdit(*m_form);
        QWheelEvent event(QPointF(at), canvas->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }

    // Where terrain pixel p is on the canvas of a form at the given zoom and its scroll values, with
    // an offset inside the pixel's square.
    static QPoint onCanvas(const kp::Form1& form, QPoint p, QPoint inside = {}) {
        return form.views().canvasMapping().canvasOf(p) + inside;
    }

    std::string m_path;
};

TEST_F(Form1Zoom, KeysStepThroughTheLevelsAndCtrlZeroGoesBack) {
    open();
    EXPECT_EQ(state().zoom, 1);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    } steps[] = {
        {Qt::Key_Equal, Qt::ControlModifier, 2},
        {Qt::Key_Equal, Qt::ControlModifier, 4},
        {Qt::Key_Minus, Qt::ControlModifier, 2},
        // Ctrl++; a real keyboard's map also gives it for Ctrl+Shift+=, which offscreen has none of.
        {Qt::Key_Plus, Qt::ControlModifier, 4},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 8},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 16},
        {Qt::Key_Equal, Qt::ControlModifier, 16}, // the last level stays
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 8},
        {Qt::Key_0, Qt::ControlModifier, 1},
        {Qt::Key_Minus, Qt::ControlModifier, 1},
        {Qt::Key_Equal, Qt::NoModifier, 1}, // without Ctrl, nothing
    };
    for (const auto& s : steps) {
        keys(s.key, s.modifiers);
        EXPECT_EQ(state().zoom, s.zoom) << "key " << s.key << " with " << s.modifiers.toInt();
    }
}

TEST_F(Form1Zoom, TheZoomedCanvasShowsTheOneXPictureScaledAndCtrlZeroShowsItAgain) {
    open();
    const QImage one = kptest::picEdit(*m_form)->image().copy();
    for (int zoom : {2, 4}) {
        m_form->views().setZoom(zoom);
        const QImage& got = kptest::picEdit(*m_form)->image();
        for (int y = 0; y < 3 * 32 * zoom && y < got.height() - 17; y += 3)
            for (int x = 0; x < 4 * 32 * zoom && x < got.width() - 17; x += 5)
                ASSERT_EQ(got.pixel(x, y), one.pixel(x / zoom, y / zoom)) << zoom << "x at " << x << "," << y;
    }
    keys(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(kptest::picEdit(*m_form)->image(), one);
}

TEST_F(Form1Zoom, ACellSelectionSurvivesTheZoomKeysAndALoneCtrl) {
    open();
    kptest::OpEditBlock(*m_form)->click();
    stroke(*m_form, {{40, 40}, {80, 70}});
    const std::optional<kp::SelectionMask> before = state().blocks.mask();
    ASSERT_TRUE(before && before->selected(1, 1) && before->selected(2, 2));
    kptest::picList(*m_form)->setFocus();
    for (const auto& [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_Control, Qt::ControlModifier},
             {Qt::Key_Shift, Qt::ShiftModifier},
             {Qt::Key_Equal, Qt::ControlModifier},
             {Qt::Key_Minus, Qt::ControlModifier},
             {Qt::Key_0, Qt::ControlModifier},
             {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier}}) {
        // Ctrl+Shift+S opens the save dialog, which the scripted prompts cancel.
        keys(key, modifiers);
        ASSERT_TRUE(state().blocks.mask().has_value());
        EXPECT_EQ(state().blocks.mask()->selected(1, 1), true) << "after key " << key;
        EXPECT_EQ(state().blocks.mask()->selected(2, 2), true) << "after key " << key;
    }
    // The list's own keys keep their way: another terrain, a fresh selection.
    keys(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(state().selection.current, 1);
    EXPECT_FALSE(state().blocks.mask()->selected(1, 1));
}

TEST_F(Form1Zoom, CtrlWheelZoomsAboutThePointerAndThePlainWheelScrolls) {
    open();
    // The long third terrain, so there is room to scroll both ways once zoomed.
    QTest::keyClick(kptest::picList(*m_form), Qt::Key_Down);
    QTest::keyClick(kptest::picList(*m_form), Qt::Key_Down);
    ASSERT_EQ(state().selection.current, 2);
    QScrollBar* h = kptest::picEdit(*m_form)->HSe1();
    QScrollBar* v = kptest::picEdit(*m_form)->VSe1();
    const QPoint at(200, 40);
    wheel(at, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 2);
    // Terrain pixel 200 under the pointer: at 2x it is zoomed pixel 400, so 200 / 32 steps on, 6.
    EXPECT_EQ(h->value(), 6);
    wheel(at, {0, 60}, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 2) << "half a wheel step waits for the other half";
    wheel(at, {0, 60}, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 4);
    const QPoint pixelBefore = m_form->views().canvasMapping().pixelAt(at);
    wheel(at, {0, -120}, Qt::ControlModifier);
    wheel(at, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(m_form->views().canvasMapping().pixelAt(at), pixelBefore) << "out and in again comes back";

    const int lines = QApplication::wheelScrollLines();
    m_form->views().setZoom(16); // two rows of cells are then 32 steps high
    ASSERT_GT(v->maximum(), 2 * lines);
    h->setValue(0);
    v->setValue(0);
    wheel(at, {0, -120}, Qt::NoModifier);
    EXPECT_EQ(v->value(), std::min(lines, v->pageStep()));
    EXPECT_EQ(h->value(), 0);
    wheel(at, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(h->value(), std::min(lines, h->pageStep()));
    wheel(at, {-120, 0}, Qt::NoModifier); // a sideways wheel
    EXPECT_EQ(h->value(), 2 * std::min(lines, h->pageStep()));
    wheel(at, {0, 120}, Qt::NoModifier);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(state().zoom, 16);
}

TEST_F(Form1Zoom, TheZoomStaysAcrossTerrainsFilesAndNew) {
    open();
    m_form->views().setZoom(8);
    keys(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(state().zoom, 8);
    // The ranges are those of the new terrain at 8x: 3 x 2 cells are 24 x 16 steps.
    const int visible = (kptest::picEdit(*m_form)->width() - 17) / 32;
    EXPECT_EQ(kptest::picEdit(*m_form)->HSe1()->maximum(), std::max(0, 24 - visible));
    m_form->OpenKPAction(QString::fromStdString(m_path));
    EXPECT_EQ(state().zoom, 8);
    m_form->files().newDocument();
    EXPECT_EQ(state().zoom, 8);
}

// One piece of work on the canvas, given in terrain pixels; the same work is done at 1x and at 4x.
struct ToolCase {
    const char* name;
    kp::ToolKind tool;
    Steps path;
    Qt::MouseButton button = Qt::LeftButton;
};

class Form1ZoomTools : public Form1Zoom {
protected:
    // A fresh window on the fixture at the zoom, scrolled by (h, v), editing the first terrain's ground.
    std::unique_ptr<kp::Form1> editingForm(int zoom, int h, int v) {
        auto form = std::make_unique<kp::Form1>(std::make_unique<kptest::ScriptedPrompts>());
        open(*form);
        form->views().setZoom(zoom);
        kptest::picEdit(*form)->HSe1()->setValue(h);
        kptest::picEdit(*form)->VSe1()->setValue(v);
        return form;
    }
    static void pickDrawColour(kp::Form1& form, int entry) {
        const QPoint at = kp::paletteGridCell(entry) + QPoint(1, 1);
        QWidget* grid = kptest::frmEditTerran(form)->picPal;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), grid->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), grid->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &release);
    }
    // Runs the work on a form and gives back the picture it left and the colours it picked.
    struct Result {
        QImage picture;
        int drawIndex;
        int secondaryIndex;
    };
    Result run(const ToolCase& c, int zoom, int h, int v, QPoint inside) {
        auto form = editingForm(zoom, h, v);
        kptest::frmEditTerran(*form)->ChEdit->click();
        pickDrawColour(*form, 7);
        kptest::frmEditTerran(*form)->HSPenWidth->setValue(5);
        kptest::frmEditTerran(*form)->toolButton(c.tool)->click();
        Steps canvas;
        for (const QPoint p : c.path)
            canvas.push_back(onCanvas(*form, p, inside));
        // The hover dot and the previews sit where the stroke will land, in picture pixels.
        mouse(*form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, canvas.front());
        const kp::LineFigure dot = kptest::picEdit(*form)->figures().lnDraw;
        if (dot.visible) {
            EXPECT_EQ(dot.from + form->views().canvasMapping().pictureOrigin(), c.path.front()) << c.name;
        }
        stroke(*form, canvas, c.button);
        const kp::PixelEditState& p = form->state().pixelEdit;
        return {p.buffer.image().copy(), p.colours.drawIndex, p.colours.secondaryIndex};
    }
};

TEST_F(Form1ZoomTools, EveryDrawingToolDoesAtFourXWhatItDoesAtOneX) {
    m_path = fixtureFile();
    const ToolCase cases[] = {
        {"pencil click", kp::ToolKind::Pencil, {{5, 6}}},
        {"pencil stroke", kp::ToolKind::Pencil, {{5, 6}, {40, 20}, {70, 80}, {71, 80}}},
        {"brush", kp::ToolKind::Brush, {{10, 60}, {50, 30}, {90, 35}}},
        {"eraser", kp::ToolKind::Eraser, {{100, 10}, {60, 70}}},
        {"line", kp::ToolKind::Line, {{12, 9}, {40, 40}, {110, 75}}},
        {"rectangle", kp::ToolKind::Rectangle, {{8, 8}, {30, 30}, {61, 47}}},
        {"oval", kp::ToolKind::Oval, {{70, 20}, {20, 80}}},
        {"flood fill", kp::ToolKind::FloodFill, {{40, 50}}},
        {"get color", kp::ToolKind::GetColor, {{17, 70}}},
        {"get color, right", kp::ToolKind::GetColor, {{100, 40}}, Qt::RightButton},
    };
    for (const ToolCase& c : cases) {
        const Result one = run(c, 1, 0, 0, {});
        // At 4x, also scrolled by one step (8 terrain pixels) each way, pointing inside each square.
        for (const auto& [h, v, inside] :
             std::vector<std::tuple<int, int, QPoint>>{{0, 0, {1, 2}}, {1, 1, {3, 0}}}) {
            const Result four = run(c, 4, h, v, inside);
            EXPECT_EQ(four.picture, one.picture) << c.name << " scrolled " << h << "," << v;
            EXPECT_EQ(four.drawIndex, one.drawIndex) << c.name;
            EXPECT_EQ(four.secondaryIndex, one.secondaryIndex) << c.name;
        }
    }
}

// Block-mode drags and attribute painting, given in terrain pixels, at 1x and at the higher zooms.
TEST_F(Form1ZoomTools, SelectionDragsAndAttributePaintingLandOnTheSameCells) {
    m_path = fixtureFile();
    struct Case {
        const char* name;
        const char* mode;
        QPushButton* kp::BlockEditFrame::*tool;
        Steps path;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {"rectangle",
         "OpEditBlock",
         &kp::BlockEditFrame::OpSelRect,
         {{40, 40}, {100, 70}},
         Qt::LeftButton},
        {"rectangle upwards",
         "OpEditBlock",
         &kp::BlockEditFrame::OpSelRect,
         {{127, 95}, {33, 31}},
         Qt::LeftButton},
        {"single cells",
         "OpEditBlock",
         &kp::BlockEditFrame::OpSelBlock,
         {{5, 5}, {40, 5}, {70, 40}, {70, 90}},
         Qt::LeftButton},
        {"attributes", "OpEditAttr", nullptr, {{10, 10}, {40, 10}, {100, 60}}, Qt::LeftButton},
        {"attributes cleared", "OpEditAttr", nullptr, {{80, 5}}, Qt::RightButton},
    };
    const auto runCase = [this](const Case& c, int zoom, QPoint inside) {
        auto form = editingForm(zoom, 0, 0);
        kptest::control<QPushButton>(*form, c.mode)->click();
        if (c.tool)
            (kptest::frmBlockEdit(*form)->*c.tool)->click();
        emit kptest::frmAttr(*form)->attributeChosen(6);
        Steps canvas;
        for (const QPoint p : c.path)
            canvas.push_back(onCanvas(*form, p, inside));
        stroke(*form, canvas, c.button);
        std::string marks;
        if (const auto& mask = form->state().blocks.mask())
            for (int r = 0; r <= mask->maxRow(); ++r)
                for (int col = 0; col <= mask->maxColumn(); ++col)
                    marks += mask->selected(col, r) ? '#' : '.';
        return std::make_pair(marks, form->state().doc.terrains[0].attributes);
    };
    for (const Case& c : cases) {
        const auto one = runCase(c, 1, {});
        EXPECT_NE(one, runCase(c, 1, {40, 40})) << c.name << ": the case must tell cells apart";
        for (int zoom : {2, 4, 8})
            EXPECT_EQ(runCase(c, zoom, {zoom - 1, zoom / 2}), one) << c.name << " at " << zoom << "x";
    }
}

TEST_F(Form1Zoom, TheStatusBarSaysWhatIsUnderThePointerAndSetsTheZoom) {
    open();
    kp::StatusBar& bar = *kptest::staMain(*m_form);
    QStringList levels;
    for (int i = 0; i < bar.cbZoom->count(); ++i)
        levels << bar.cbZoom->itemText(i);
    EXPECT_EQ(levels, QStringList({"100%", "200%", "400%", "800%", "1600%"}));
    EXPECT_EQ(bar.cbZoom->currentText(), "100%");
    EXPECT_EQ(bar.geometry(), QRect(0, m_form->height() - 22, m_form->width(), 22));

    const struct {
        int zoom;
        QPoint at;
        const char* text;
    } cases[] = {
        // Cell (1, 1) of the first terrain has no ground tile; cell (2, 0) holds attribute 3; cell
        // (1, 0) has top tile 4.
        {1, {40, 50}, "Cell 1, 1  Pixel 40, 50  Ground none  Top none  Attribute 0"},
        {1, {70, 3}, "Cell 2, 0  Pixel 70, 3  Ground 2  Top none  Attribute 3"},
        {4, {170, 10}, "Cell 1, 0  Pixel 42, 2  Ground 1  Top 4  Attribute 0"},
        {4, {600, 10}, ""}, // past the terrain's right edge
        {2, {255, 191}, "Cell 3, 2  Pixel 127, 95  Ground 3  Top none  Attribute 0"},
    };
    // In ground mode, before pixel editing is on, the pointer over the canvas also says how to start it.
    const QString hint = QStringLiteral("Press E or the Edit button to paint pixels");
    for (const auto& c : cases) {
        m_form->views().setZoom(c.zoom);
        mouse(*m_form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, c.at);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(bar.lblStatus->text(), text.isEmpty() ? hint : text + QStringLiteral("    ") + hint)
            << c.zoom << "x at " << c.at.x();
        EXPECT_EQ(bar.cbZoom->currentText(), QStringLiteral("%1%").arg(c.zoom * 100));
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(kptest::picEdit(*m_form), &leave);
    EXPECT_EQ(bar.lblStatus->text(), "");

    // Block mode adds the selection and, during a drag, the band.
    m_form->views().setZoom(1);
    kptest::OpEditBlock(*m_form)->click();
    mouse(*m_form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10});
    mouse(*m_form, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {70, 40});
    EXPECT_EQ(bar.lblStatus->text(),
              "Cell 2, 1  Pixel 70, 40  Ground 2  Top 5  Attribute 0    0 cells selected  Band 3 x 2");
    mouse(*m_form, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {70, 40});
    EXPECT_EQ(bar.lblStatus->text(),
              "Cell 2, 1  Pixel 70, 40  Ground 2  Top 5  Attribute 0    6 cells selected");

    // Choosing a level in the drop-down zooms, and never redraws the canvas by itself otherwise.
    bar.cbZoom->setCurrentIndex(3);
    emit bar.cbZoom->activated(3);
    EXPECT_EQ(state().zoom, 8);
    const qint64 before = kptest::picEdit(*m_form)->image().cacheKey();
    mouse(*m_form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {5, 5});
    EXPECT_EQ(kptest::picEdit(*m_form)->image().cacheKey(), before);
}

} // namespace
