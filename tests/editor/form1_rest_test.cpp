// Left alone, the window does nothing: once a state has been shown, no widget paints again and no timer
// fires until something changes. A paint that asks for another paint, or a timer left running, keeps a
// core busy (or waking) for as long as the editor is open.

#include "editor/form1.h"
#include "form1_fixture.h"
#include "tile_bank/tiles_window.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

namespace kptest {
namespace {

// Counts the paint events each widget receives, and the timer events of every object.
class RestPaintCounter : public QObject {
public:
    RestPaintCounter() { QApplication::instance()->installEventFilter(this); }
    ~RestPaintCounter() override { QApplication::instance()->removeEventFilter(this); }

    void reset() { m_paints.clear(); }
    // "objectName (class): count" for every widget that painted, "timer objectName (class): count" for
    // every object whose timer fired, or empty.
    std::string report() const {
        std::string text;
        for (const auto& [widget, count] : m_paints)
            text += widget + ": " + std::to_string(count) + "  ";
        return text;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint && event->type() != QEvent::Timer)
            return false;
        const std::string name =
            watched->objectName().toStdString() + " (" + watched->metaObject()->className() + ")";
        ++m_paints[event->type() == QEvent::Timer ? "timer " + name : name];
        return false;
    }

private:
    std::map<std::string, int> m_paints;
};

// Runs the event loop for a while, as an idle window would spend it.
void restFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Form1Rest : public Form1Test {
protected:
    void open() {
        const std::string path = fixtureFile();
        start({QStringLiteral("kpstudio"), QString::fromStdString(path)});
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
};

TEST_F(Form1Rest, NoWidgetPaintsAgainOnceAStateIsShown) {
    open();
    kp::Form1& f = *m_form;
    const struct {
        const char* state;
        std::function<void()> enter;
    } states[] = {
        {"after opening", [] {}},
        {"ground mode", [&] { QTest::mouseClick(kptest::OpEditGround(f), Qt::LeftButton); }},
        {"top mode", [&] { QTest::mouseClick(kptest::OpEditTop(f), Qt::LeftButton); }},
        {"pixel editing", [&] { QTest::mouseClick(kptest::frmEditTerran(f)->ChEdit, Qt::LeftButton); }},
        {"pixel editing at 400%", [&] { f.views().setZoom(4); }},
        // The selection's outline moves along on a timer, which must stop with the selection.
        {"a pixel selection dropped",
         [&] {
             QTest::mouseClick(kptest::frmEditTerran(f)->OpSelPix, Qt::LeftButton);
             drag({QPoint(10, 10), QPoint(60, 40)});
             EXPECT_FALSE(f.state().pixelEdit.selection.empty());
             restFor(300);
             keys(Qt::Key_Escape);
             EXPECT_TRUE(f.state().pixelEdit.selection.empty());
         }},
        {"pixel editing cancelled",
         [&] {
             m_prompts->answers << kp::PromptAnswer::Ok; // give up what was drawn
             QTest::mouseClick(kptest::frmEditTerran(f)->cmdCancel, Qt::LeftButton);
         }},
        {"attribute mode", [&] { QTest::mouseClick(kptest::OpEditAttr(f), Qt::LeftButton); }},
        {"block mode with a selection",
         [&] {
             QTest::mouseClick(kptest::OpEditBlock(f), Qt::LeftButton);
             keys(Qt::Key_A, Qt::ControlModifier);
         }},
        {"the Tiles window open", [&] { keys(Qt::Key_F3); }},
        {"back at 100%", [&] { f.views().setZoom(1); }},
    };
    // The one paint a desktop window repeats by design is a text caret's blink (the Tiles window's
    // number field has the focus); it is not what this looks for.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    RestPaintCounter counter;
    for (const auto& s : states) {
        s.enter();
        // Whatever the change asked for is painted now...
        restFor(150);
        counter.reset();
        // ...and then nothing more.
        restFor(400);
        EXPECT_EQ(counter.report(), "") << "at rest " << s.state;
    }
    QApplication::setCursorFlashTime(flashTime);
    // Each state was really reached.
    EXPECT_FALSE(f.state().pixelEditing);
    ASSERT_NE(kptest::frmTiles(f), nullptr);
    EXPECT_TRUE(kptest::frmTiles(f)->isVisible());
    EXPECT_TRUE(f.state().blocks.mask().has_value());
}

} // namespace
} // namespace kptest
