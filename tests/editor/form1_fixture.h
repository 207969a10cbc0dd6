#pragma once

// A main window with scripted prompts, and the fixture tileset to open in it.

#include "support/app_fixture.h"
#include "support/cell_rows.h"
#include "canvas/canvas_view.h"
#include "pixel_edit/edit_terran_frame.h"
#include "editor/form1.h"
#include "document/kp_writer.h"
#include "support/cell_points.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace kptest {

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        m_form = std::make_unique<kp::Form1>(std::move(prompts));
    }

    void start(const QStringList& args = {QStringLiteral("kpstudio")}) {
        m_form->startUp(args);
        QApplication::processEvents();
    }

    // Starts on the fixture file with the window active; returns the file's path.
    std::string startOnFixture() {
        const std::string path = fixtureFile();
        start({QStringLiteral("kpstudio"), QString::fromStdString(path)});
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return path;
    }
    kp::EditorState& state() { return m_form->state(); }

    std::string fixtureFile(std::uint32_t word = 0) {
        m_contents = kptest::fixtureSpec(word);
        return kptest::writeFixture(m_dir, "fixture.kp",
                                    kptest::withFixturePalette(kptest::brixFile(m_contents)));
    }

    // The canvas shows terrain t with cell (h, v) at its top-left corner.
    void expectCanvasShows(const kp::Terrain& t, int h, int v) {
        const QImage& image = m_form->picEdit->image();
        for (int y = 0; y < 32 * (t.height - v) && y < image.height() - 17; y += 3)
            for (int x = 0; x < 32 * (t.width - h) && x < image.width() - 17; x += 5) {
                const QRgb want =
                    kptest::expectedCellPixel(m_contents, t, x + 32 * h, y + 32 * v, qRgb(88, 0, 0));
                ASSERT_EQ(image.pixel(x, y), want) << "at " << x << "," << y;
            }
    }

    // A mouse event on the canvas, at a point of its own.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* canvas = m_form->picEdit;
        QMouseEvent e(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
    // The modifiers go down first, then the key, to whatever has the focus.
    void keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        if (modifiers & Qt::ControlModifier)
            QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
        if (modifiers & Qt::ShiftModifier)
            QTest::keyPress(target, Qt::Key_Shift, modifiers);
        QTest::keyClick(target, Qt::Key(key), modifiers);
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
        const std::vector<std::uint8_t> after = bytes();
        ASSERT_NE(before, after) << what;
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(bytes(), before) << what;
        keys(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(bytes(), after) << what;
    }
    // A press at the first point, a move over every point, a release at the last.
    void drag(std::initializer_list<QPoint> path, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, *path.begin(), button, button);
        for (QPoint p : path)
            mouse(QEvent::MouseMove, p, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, *(path.end() - 1), button, Qt::NoButton);
    }
    // The block-mode selection as rows of '#' and '.', joined by '/'; "none" without one.
    std::string selection() const { return kptest::maskRows(m_form->state().blocks.mask()); }

    QTemporaryDir m_dir;
    kptest::FileSpec m_contents;
    ScriptedPrompts* m_prompts = nullptr;
    std::unique_ptr<kp::Form1> m_form;
};

} // namespace kptest
