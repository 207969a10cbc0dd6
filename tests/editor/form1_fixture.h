/*
 * Runs a real kp::Form1 inside the test process and lets tests work it through its controls, mouse
 * and key events, and its live state. SetUp builds the window around scripted prompts, and a start
 * helper must then run before the window is used. The free functions look up a control by object
 * name on each call, so they follow m_form when it is replaced. Input helpers all end in mouse()
 * or QTest key events, while bytes() encodes the document so that tests can compare it before and
 * after a command.
 */
#pragma once

// A main window with scripted prompts, and the fixture tileset to open in it.

#include "support/app_fixture.h"
#include "support/cell_rows.h"
#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "editor/canvas_tools.h"
#include "editor/document_files.h"
#include "editor/editor_views.h"
#include "editor/status_bar.h"
#include "import_export/picture_canvas.h"
#include "terrain_list/terrain_list_commands.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tiles_window.h"
#include "pixel_edit/edit_terran_frame.h"
#include "editor/form1.h"
#include "document/kp_writer.h"
#include "support/cell_points.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace kptest {

// The window's controls, found by their objectName as a script or a person finds them.
template <class T> T* control(const kp::Form1& form, const char* name) {
    // findChild searches the whole object tree and gives a non-const pointer even from a const
    // form. A miss is recorded with EXPECT, since ASSERT cannot be used in a function that returns
    // a value, and the caller then gets null.
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
inline QComboBox* CbTerranType(const kp::Form1& form) {
    return control<QComboBox>(form, "CbTerranType");
}
inline QPushButton* OpEditAttr(const kp::Form1& form) {
    return control<QPushButton>(form, "OpEditAttr");
}
inline QPushButton* OpEditBlock(const kp::Form1& form) {
    return control<QPushButton>(form, "OpEditBlock");
}
inline QPushButton* OpEditGround(const kp::Form1& form) {
    return control<QPushButton>(form, "OpEditGround");
}
inline QPushButton* OpEditTop(const kp::Form1& form) {
    return control<QPushButton>(form, "OpEditTop");
}
inline QScrollBar* VS1(const kp::Form1& form) {
    return control<QScrollBar>(form, "VS1");
}
inline QPushButton* ckShowAttr(const kp::Form1& form) {
    return control<QPushButton>(form, "ckShowAttr");
}
inline QPushButton* ckShowGrid(const kp::Form1& form) {
    return control<QPushButton>(form, "ckShowGrid");
}
inline QPushButton* ckShowGround(const kp::Form1& form) {
    return control<QPushButton>(form, "ckShowGround");
}
inline QPushButton* ckShowTop(const kp::Form1& form) {
    return control<QPushButton>(form, "ckShowTop");
}
inline QPushButton* cmdAddItem(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdAddItem");
}
inline QPushButton* cmdAppend(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdAppend");
}
inline QPushButton* cmdBottom(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdBottom");
}
inline QPushButton* cmdCopy(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdCopy");
}
inline QPushButton* cmdDel(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdDel");
}
inline QPushButton* cmdLower(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdLower");
}
inline QPushButton* cmdNew(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdNew");
}
inline QPushButton* cmdOpen(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdOpen");
}
inline QPushButton* cmdSave(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdSave");
}
inline QPushButton* cmdSaveAs(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdSaveAs");
}
inline QPushButton* cmdTop(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdTop");
}
inline QPushButton* cmdUpper(const kp::Form1& form) {
    return control<QPushButton>(form, "cmdUpper");
}
inline kp::AttrFrame* frmAttr(const kp::Form1& form) {
    return control<kp::AttrFrame>(form, "frmAttr");
}
inline kp::BlockEditFrame* frmBlockEdit(const kp::Form1& form) {
    return control<kp::BlockEditFrame>(form, "frmBlockEdit");
}
inline kp::EditTerranFrame* frmEditTerran(const kp::Form1& form) {
    return control<kp::EditTerranFrame>(form, "frmEditTerran");
}
inline kp::TilesWindow* frmTiles(const kp::Form1& form) {
    return control<kp::TilesWindow>(form, "frmTiles");
}
inline kp::PictureCanvas* picBuf(const kp::Form1& form) {
    return control<kp::PictureCanvas>(form, "picBuf");
}
inline kp::CanvasView* picEdit(const kp::Form1& form) {
    return control<kp::CanvasView>(form, "picEdit");
}
// Asked for as a plain QWidget, so a widget of any class with this name matches.
inline QWidget* picGang(const kp::Form1& form) {
    return control<QWidget>(form, "picGang");
}
inline QWidget* picTBar(const kp::Form1& form) {
    return control<QWidget>(form, "picTBar");
}
inline QWidget* picCtr(const kp::Form1& form) {
    return control<QWidget>(form, "picCtr");
}
inline kp::TerrainListView* picList(const kp::Form1& form) {
    return control<kp::TerrainListView>(form, "picList");
}
inline QMenu* recentMenu(const kp::Form1& form) {
    return control<QMenu>(form, "recentMenu");
}
inline kp::StatusBar* staMain(const kp::Form1& form) {
    return control<kp::StatusBar>(form, "staMain");
}

// Unsaved work as the tests want it, without an edit: the question before New, Open and closing asks
// only while there is some.
inline void setModified(kp::Form1& form, bool modified) {
    if (modified)
        form.session().markModified();
    else
        form.session().markSaved();
}

class Form1Test : public ::testing::Test {
protected:
    // May be called again within a test: the new window is built first, and the assignment to
    // m_form then destroys the old one. m_dir and its files stay.
    void SetUp() override {
        auto prompts = std::make_unique<ScriptedPrompts>();
        // Taken before the move, which leaves the local pointer null. The window owns the prompts
        // from then on.
        m_prompts = prompts.get();
        m_form = std::make_unique<kp::Form1>(std::move(prompts));
    }

    // args is laid out like argv, program name first, so the default opens no file. Events already
    // queued are handled before the test goes on.
    void start(const QStringList& args = {QStringLiteral("kpstudio")}) {
        m_form->startUp(args);
        QApplication::processEvents();
    }

    // Starts on the fixture file with the window active; returns the file's path.
    std::string startOnFixture() {
        const std::string path = fixtureFile();
        start({QStringLiteral("kpstudio"), QString::fromStdString(path)});
        m_form->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and keys() would fall back
        // to the form instead of the control a person would be typing into.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return path;
    }
    // A live reference into the session: tests write selections through it directly, with no input
    // event. It must not be kept past a new SetUp.
    kp::EditorState& state() { return m_form->session().work(); }

    std::string fixtureFile(std::uint32_t word = 0) {
        // The spec is kept because expectCanvasShows works out its expected pixels from it, so it
        // has to describe the file that is open.
        m_contents = kptest::fixtureSpec(word);
        return kptest::writeFixture(m_dir, "fixture.kp",
                                    kptest::withFixturePalette(kptest::brixFile(m_contents)));
    }

    // The canvas shows terrain t with cell (h, v) at its top-left corner.
    void expectCanvasShows(const kp::Terrain& t, int h, int v) {
        const QImage& image = kptest::picEdit(*m_form)->image();
        // Cells are 32 pixels wide and high. For a 3 x 2 terrain shown from cell (1, 0), x and y
        // both stay below 64, and image x 5 is compared with terrain x 37. The last 17 rows and
        // columns of the image are left out. Steps of 3 and 5 share no factor with 32, so
        // neighbouring cells are sampled at different offsets.
        for (int y = 0; y < 32 * (t.height - v) && y < image.height() - 17; y += 3)
            for (int x = 0; x < 32 * (t.width - h) && x < image.width() - 17; x += 5) {
                const QRgb want =
                    kptest::expectedCellPixel(m_contents, t, x + 32 * h, y + 32 * v, qRgb(88, 0, 0));
                // ASSERT stops at the first wrong pixel, but it only leaves this helper; the
                // calling test carries on.
                ASSERT_EQ(image.pixel(x, y), want) << "at " << x << "," << y;
            }
    }

    // A mouse event on the canvas, at a point of its own.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        // button is the one that changed and held is what is down after the event, as Qt defines
        // them. sendEvent delivers at once, so the effect can be checked as soon as this returns.
        QWidget* canvas = kptest::picEdit(*m_form);
        QMouseEvent e(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
    // The modifiers go down first, then the key, to whatever has the focus.
    void keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Picked once, so the releases reach the same widget as the presses even if the key moves
        // the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        if (modifiers & Qt::ControlModifier)
            QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
        if (modifiers & Qt::ShiftModifier)
            QTest::keyPress(target, Qt::Key_Shift, modifiers);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        // Releases mirror the presses. Ctrl+Shift+Z is Ctrl down, Shift down, Z, Shift up with
        // Ctrl still held, then Ctrl up with nothing held.
        if (modifiers & Qt::ShiftModifier)
            QTest::keyRelease(target, Qt::Key_Shift, modifiers & ~Qt::ShiftModifier);
        if (modifiers & Qt::ControlModifier)
            QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
    }
    // A click on the canvas, at a point of its own.
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, pos, button, button);
        mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    // A rectangle of cells dragged on the canvas at 1x, from one cell to another.
    void selectCells(QPoint from, QPoint to) {
        // Does not change the mode; block editing has to be on already.
        drag({kptest::centre(from.x(), from.y()), kptest::centre(to.x(), to.y())});
    }
    // The bytes Save would write now.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(kp::encodeKp(m_form->state().doc, out).ok());
        return out;
    }
    // Undo gives back before, redo after, each as one step.
    void expectOneStep(const std::vector<std::uint8_t>& before, const char* what) {
        // The caller takes before, runs its command and then calls this. A command that recorded
        // two steps would fail at the first undo, which would stop halfway. The document is left
        // redone.
        const std::vector<std::uint8_t> after = bytes();
        ASSERT_NE(before, after) << what;
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(bytes(), before) << what;
        keys(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(bytes(), after) << what;
    }
    // A press at the first point, a move over every point, a release at the last.
    void drag(std::initializer_list<QPoint> path, Qt::MouseButton button = Qt::LeftButton) {
        // path must not be empty. Two points give a press, two moves and a release, the first move
        // being at the press point itself.
        mouse(QEvent::MouseButtonPress, *path.begin(), button, button);
        for (QPoint p : path)
            mouse(QEvent::MouseMove, p, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, *(path.end() - 1), button, Qt::NoButton);
    }
    // The block-mode selection as rows of '#' and '.', joined by '/'; "none" without one.
    std::string selection() const { return kptest::maskRows(m_form->state().blocks.mask()); }

    // Declared before m_form and so destroyed after it: the directory outlives the window that has
    // files from it open.
    QTemporaryDir m_dir;
    kptest::FileSpec m_contents;
    // Not owned; valid as long as the current m_form.
    ScriptedPrompts* m_prompts = nullptr;
    std::unique_ptr<kp::Form1> m_form;
};

} // namespace kptest
