// The pixel selection in the main window: its tool button, a drag that selects, and copy, cut, paste,
// move, flip, turn, delete and undo through the keys and the canvas at 1x and 4x; the clipboard's two
// formats and a picture from another program pasted through Dither.

#include "form1_fixture.h"
#include "pixel_edit/pixel_clip_mime.h"
#include "pixel_edit/pixel_selection.h"
#include "tile_painter/tile_painter.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Pixel (x, y) of the rectangle r of a picture, counted from r's top-left corner.
QRgb pixSelAt(const QImage& image, const QRect& r, int x, int y) {
    return image.pixel(r.left() + x, r.top() + y);
}

// The picture with r emptied and patch written with its top-left corner at to (cut to the picture).
QImage pixSelMoved(const QImage& original, const QRect& r, const QImage& patch, QPoint to) {
    QImage out = original.copy();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.setPixel(x, y, kp::kEmptyColor);
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x)
            if (out.rect().contains(to + QPoint(x, y)))
                out.setPixel(to + QPoint(x, y), patch.pixel(x, y));
    return out;
}

enum class PixSelMap { FlipX, FlipY, Clockwise, Anticlockwise };

// The rectangle r of a picture flipped or turned a quarter, pixel by pixel.
QImage pixSelPatch(const QImage& image, const QRect& r, PixSelMap map) {
    const int w = r.width(), h = r.height();
    const bool turned = map == PixSelMap::Clockwise || map == PixSelMap::Anticlockwise;
    QImage out(turned ? QSize(h, w) : QSize(w, h), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixSelAt(image, r, x, y);
            switch (map) {
            case PixSelMap::FlipX:
                out.setPixel(w - 1 - x, y, c);
                break;
            case PixSelMap::FlipY:
                out.setPixel(x, h - 1 - y, c);
                break;
            case PixSelMap::Clockwise:
                out.setPixel(h - 1 - y, x, c);
                break;
            case PixSelMap::Anticlockwise:
                out.setPixel(y, w - 1 - x, c);
                break;
            }
        }
    return out;
}

class Form1PixelSelection : public kptest::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        QGuiApplication::clipboard()->clear();
        startOnFixture();
        m_form->resize(1100, 760);
        QApplication::processEvents();
    }
    kp::EditTerranFrame& frame() { return *kptest::frmEditTerran(*m_form); }
    kp::PixelEditState& pixels() { return state().pixelEdit; }
    const QImage& buffer() { return pixels().buffer.image(); }
    const kp::PixelSelection& selection() { return pixels().selection; }

    // Pixel editing of terrain 0's ground (128 x 96 pixels) at zoom, the canvas's origin on pixel (0, 0),
    // with the pixel selection chosen.
    void enterAt(int zoom) {
        m_form->views().setZoom(zoom, QPointF(0, 0));
        QTest::mouseClick(frame().ChEdit, Qt::LeftButton);
        ASSERT_TRUE(state().pixelEditing);
        QTest::mouseClick(frame().OpSelPix, Qt::LeftButton);
        ASSERT_EQ(pixels().tool, kp::ToolKind::SelectPixels);
        ASSERT_EQ(m_form->views().canvasMapping().pictureOrigin(), QPoint(0, 0));
    }
    // The middle of a picture pixel's square on the canvas.
    QPoint on(QPoint pixel) const {
        const int zoom = m_form->views().canvasMapping().zoom;
        return m_form->views().canvasMapping().canvasOf(pixel) + QPoint(zoom / 2, zoom / 2);
    }
    void dragPixels(std::initializer_list<QPoint> path) {
        std::vector<QPoint> points;
        for (QPoint p : path)
            points.push_back(on(p));
        mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (QPoint p : points)
            mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
    }
    void clickPixel(QPoint pixel) { dragPixels({pixel}); }
    // Ctrl+V with the pointer over a picture pixel.
    void pasteAt(QPoint pixel) {
        QCursor::setPos(kptest::picEdit(*m_form)->mapToGlobal(on(pixel)));
        ASSERT_EQ(kptest::picEdit(*m_form)->mapFromGlobal(QCursor::pos()), on(pixel));
        keys(Qt::Key_V, Qt::ControlModifier);
    }
    std::size_t strokes() { return pixels().history.undoCount(); }
};

TEST_F(Form1PixelSelection, TheToolButtonSitsUnderTheFloodFillWithoutCoveringAnyControl) {
    kp::EditTerranFrame& f = frame();
    QPushButton* b = f.OpSelPix;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, f.findChild<QPushButton*>(QStringLiteral("OpSelPix")));
    EXPECT_EQ(b, f.toolButton(kp::ToolKind::SelectPixels));
    EXPECT_EQ(b->geometry(), QRect(138, 68, 25, 20));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Select pixels"));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_TRUE(b->isCheckable());
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(f.width(), 89)).contains(b->geometry()));
    // It shares at most the one-pixel edge the frame's buttons always share.
    for (QWidget* other : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == b)
            continue;
        EXPECT_FALSE(
            b->geometry().adjusted(1, 1, -1, -1).intersects(other->geometry().adjusted(1, 1, -1, -1)))
            << other->objectName().toStdString();
    }
    // One of the tools: greyed out until pixels are edited, and the others unchecked when it is chosen.
    EXPECT_FALSE(b->isEnabled());
    enterAt(1);
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(f.OpSelCol->isChecked());
    QTest::mouseClick(f.OpPen, Qt::LeftButton);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(pixels().tool, kp::ToolKind::Pencil);
}

struct PixSelCase {
    const char* name;
    // What is done to the selection of pixels (2, 3) to (9, 7); the buffer and the rectangle (8 x 5)
    // it started from are given.
    std::function<void(const QImage& original, QRect selected)> act;
    std::function<QImage(const QImage& original, QRect selected)> expected;
    QRect rect; // the selection afterwards (empty: none)
    bool floating;
    int strokes; // added to the history; undo takes them back
};

// A drag selects from the pressed pixel up to the released one, that one left out, in every direction;
// ending on the pressed row or column selects nothing.
TEST_F(Form1PixelSelection, ADragSelectsUpToButNotIncludingThePixelReleasedOn) {
    const struct {
        QPoint from, to;
        QRect want;
    } drags[] = {
        {{10, 10}, {90, 80}, QRect(10, 10, 80, 70)},
        {{90, 80}, {10, 10}, QRect(11, 11, 80, 70)},
        {{90, 10}, {10, 80}, QRect(11, 10, 80, 70)},
        {{4, 6}, {5, 7}, QRect(4, 6, 1, 1)},
        {{4, 6}, {4, 20}, QRect()},
        {{4, 6}, {4, 6}, QRect()},
    };
    for (const int zoom : {1, 4}) {
        enterAt(zoom);
        for (const auto& d : drags) {
            SCOPED_TRACE(std::to_string(zoom) + "x from " + std::to_string(d.from.x()) + "," +
                         std::to_string(d.from.y()) + " to " + std::to_string(d.to.x()) + "," +
                         std::to_string(d.to.y()));
            dragPixels({d.from, d.to});
            EXPECT_EQ(selection().rect(), d.want);
            keys(Qt::Key_Escape);
        }
        QTest::mouseClick(frame().cmdCancel, Qt::LeftButton);
        ASSERT_FALSE(state().pixelEditing);
    }
}

// Floating pixels keep every pixel while they float, past the picture's edge too; only placing them cuts
// them to the picture. Each way below ends where it began, so placing gives the picture back unchanged.
TEST_F(Form1PixelSelection, FloatingPixelsKeepEveryPixelUntilPlaced) {
    enterAt(1);
    const QImage original = buffer().copy();
    const QRect sel(2, 3, 8, 5);
    const struct {
        const char* name;
        QRect selected;
        std::function<void()> act;
    } ways[] = {
        {"moved past the edge and back", sel,
         [&] {
             dragPixels({{4, 4}, {124, 4}});
             EXPECT_EQ(selection().rect(), QRect(122, 3, 8, 5));
             // Their place shows empty meanwhile; the picture is left alone.
             const QImage shown = kptest::picEdit(*m_form)->grab().toImage();
             EXPECT_EQ(shown.pixel(on({3, 4})), kp::kEmptyColor);
             EXPECT_EQ(shown.pixel(on({12, 4})), original.pixel(12, 4));
             dragPixels({{123, 4}, {3, 4}});
         }},
        {"dragged wholly outside and back", sel,
         [&] {
             dragPixels({{4, 4}, {70, 4}, {134, 4}});
             EXPECT_EQ(selection().rect(), QRect(132, 3, 8, 5));
             dragPixels({{133, 4}, {3, 4}});
         }},
        {"a non-square one turned twice", QRect(0, 0, 128, 96),
         [&] {
             keys(Qt::Key_Z);
             EXPECT_EQ(selection().rect(), QRect(16, -16, 96, 128));
             keys(Qt::Key_Z, Qt::ShiftModifier);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        if (w.selected == sel)
            dragPixels({{2, 3}, {10, 8}});
        else
            keys(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(selection().rect(), w.selected);
        w.act();
        ASSERT_TRUE(selection().floating());
        EXPECT_EQ(selection().rect(), w.selected);
        EXPECT_EQ(selection().patch().toImage(), original.copy(w.selected)) << "every pixel is still there";
        EXPECT_EQ(buffer(), original) << "nothing is written while they float";
        keys(Qt::Key_Return);
        EXPECT_FALSE(selection().floating());
        EXPECT_EQ(buffer(), original);
        keys(Qt::Key_Escape);
    }
}

TEST_F(Form1PixelSelection, EveryChangeThroughTheWindowIsOneStrokeAtOneAndFourTimes) {
    const QRect sel(2, 3, 8, 5);
    const auto same = [](const QImage& original, QRect) { return original; };
    const auto emptied = [](const QImage& original, QRect r) {
        return pixSelMoved(original, r, QImage(), {});
    };
    const auto mapped = [](PixSelMap map, QPoint to) {
        return [map, to](const QImage& original, QRect r) {
            return pixSelMoved(original, r, pixSelPatch(original, r, map), to);
        };
    };
    const PixSelCase cases[] = {
        {"the drag alone", [](const QImage&, QRect) {}, same, sel, false, 0},
        {"Delete", [&](const QImage&, QRect) { keys(Qt::Key_Delete); }, emptied, sel, false, 1},
        {"Ctrl+X",
         [&](const QImage& original, QRect r) {
             keys(Qt::Key_X, Qt::ControlModifier);
             const QMimeData* data = QGuiApplication::clipboard()->mimeData();
             ASSERT_NE(data, nullptr);
             kp::Palette palette{};
             const auto clip = kp::decodePixelClip(data->data(kp::kPixelsMimeType), &palette);
             ASSERT_TRUE(clip.has_value());
             EXPECT_EQ(*clip, original.copy(r));
             EXPECT_EQ(palette, state().doc.palette());
         },
         emptied, sel, false, 1},
        {"X then Enter",
         [&](const QImage&, QRect) {
             keys(Qt::Key_X);
             keys(Qt::Key_Return);
         },
         mapped(PixSelMap::FlipX, sel.topLeft()), sel, false, 1},
        {"Y then Enter",
         [&](const QImage&, QRect) {
             keys(Qt::Key_Y);
             keys(Qt::Key_Return);
         },
         mapped(PixSelMap::FlipY, sel.topLeft()), sel, false, 1},
        // About the centre: 8 x 5 at (2, 3) turns into 5 x 8 at (3, 1).
        {"Z then Enter",
         [&](const QImage&, QRect) {
             keys(Qt::Key_Z);
             keys(Qt::Key_Return);
         },
         mapped(PixSelMap::Clockwise, {3, 1}), QRect(3, 1, 5, 8), false, 1},
        {"Shift+Z then Enter",
         [&](const QImage&, QRect) {
             keys(Qt::Key_Z, Qt::ShiftModifier);
             keys(Qt::Key_Return);
         },
         mapped(PixSelMap::Anticlockwise, {3, 1}), QRect(3, 1, 5, 8), false, 1},
        {"a drag inside moves it, Enter puts it down",
         [&](const QImage&, QRect) {
             dragPixels({{4, 4}, {7, 5}, {10, 6}});
             keys(Qt::Key_Return);
         },
         [](const QImage& original, QRect r) {
             return pixSelMoved(original, r, original.copy(r), {8, 5});
         },
         QRect(8, 5, 8, 5), false, 1},
        {"Esc drops it", [&](const QImage&, QRect) { keys(Qt::Key_Escape); }, same, QRect(), false, 0},
        {"a click outside drops it",
         [&](const QImage&, QRect) {
             clickPixel({50, 50});
         },
         same, QRect(), false, 0},
        {"a click inside keeps it",
         [&](const QImage&, QRect) {
             clickPixel({5, 5});
         },
         same, sel, false, 0},
        {"Ctrl+A selects the whole picture",
         [&](const QImage&, QRect) { keys(Qt::Key_A, Qt::ControlModifier); }, same, QRect(0, 0, 128, 96),
         false, 0},
        {"Ctrl+C, then Ctrl+V floats a copy at the pointer, dragged, then placed by a click",
         [&](const QImage& original, QRect r) {
             keys(Qt::Key_C, Qt::ControlModifier);
             pasteAt({20, 10});
             ASSERT_TRUE(selection().floating());
             EXPECT_EQ(selection().rect(), QRect(20, 10, 8, 5));
             EXPECT_EQ(selection().patch().toImage(), original.copy(r));
             dragPixels({{21, 11}, {30, 12}});
             EXPECT_EQ(selection().rect(), QRect(29, 11, 8, 5));
             EXPECT_EQ(buffer(), original) << "nothing is placed before the click";
             clickPixel({30, 12});
         },
         [](const QImage& original, QRect r) {
             QImage out = original.copy();
             for (int y = 0; y < r.height(); ++y)
                 for (int x = 0; x < r.width(); ++x)
                     out.setPixel(29 + x, 11 + y, pixSelAt(original, r, x, y));
             return out;
         },
         QRect(29, 11, 8, 5), false, 1},
        {"a floating copy flips alone",
         [&](const QImage&, QRect) {
             keys(Qt::Key_C, Qt::ControlModifier);
             pasteAt({100, 80}); // reaches past the picture's right and bottom edges
             keys(Qt::Key_X);
         },
         same, QRect(100, 80, 8, 5), true, 0},
        {"the pencil's click places a floating copy",
         [&](const QImage&, QRect) {
             keys(Qt::Key_C, Qt::ControlModifier);
             pasteAt({40, 20});
             QTest::mouseClick(frame().OpPen, Qt::LeftButton);
             clickPixel({1, 1});
         },
         [](const QImage& original, QRect r) {
             QImage out = original.copy();
             for (int y = 0; y < r.height(); ++y)
                 for (int x = 0; x < r.width(); ++x)
                     out.setPixel(40 + x, 20 + y, pixSelAt(original, r, x, y));
             return out;
         },
         QRect(), false, 1},
    };
    for (const int zoom : {1, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        enterAt(zoom);
        const QImage original = buffer().copy();
        for (const PixSelCase& c : cases) {
            SCOPED_TRACE(c.name);
            QTest::mouseClick(frame().OpSelPix, Qt::LeftButton);
            const std::size_t before = strokes();
            dragPixels({{2, 3}, {5, 5}, {10, 8}});
            ASSERT_EQ(selection().rect(), sel);
            ASSERT_FALSE(selection().floating());
            ASSERT_EQ(strokes(), before) << "selecting changes nothing";

            c.act(original, sel);
            EXPECT_EQ(buffer(), c.expected(original, sel));
            EXPECT_EQ(selection().rect(), c.rect);
            EXPECT_EQ(selection().floating(), c.floating);
            EXPECT_EQ(strokes(), before + std::size_t(c.strokes));
            // The figure over the canvas shows the selection as it is.
            const kp::SelectionFigure& figure = kptest::picEdit(*m_form)->figures().selection;
            EXPECT_EQ(figure.visible, !c.rect.isEmpty());
            if (figure.visible) {
                EXPECT_EQ(figure.box, c.rect);
                EXPECT_EQ(bool(figure.patch), c.floating);
            }

            // Ctrl+Z takes the change back whole (and drops a floating copy first).
            keys(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(buffer(), original);
            EXPECT_EQ(strokes(), before);
            EXPECT_TRUE(selection().empty());
            EXPECT_FALSE(kptest::picEdit(*m_form)->figures().selection.visible);
        }
        QTest::mouseClick(frame().cmdCancel, Qt::LeftButton);
        ASSERT_FALSE(state().pixelEditing);
    }
    EXPECT_TRUE(m_prompts->shown.empty()) << "every change was taken back: Cancel has nothing to ask";
}

// The outline is drawn one canvas pixel wide round the selected pixels, in black dashes over white,
// and moves along while it is shown; the selected pixels show through it.
TEST_F(Form1PixelSelection, TheOutlineIsDashedAndMovesAlongAtEveryZoom) {
    for (const int zoom : {1, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        enterAt(zoom);
        dragPixels({{10, 10}, {30, 20}});
        const QRect box(QPoint(10, 10) * zoom, QSize(20, 10) * zoom);
        const auto topEdge = [&] {
            const QImage shown =
                kptest::picEdit(*m_form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
            std::string edge;
            for (int x = box.left(); x <= box.right(); ++x)
                edge += shown.pixel(x, box.top()) == qRgb(0, 0, 0)         ? '#'
                        : shown.pixel(x, box.top()) == qRgb(255, 255, 255) ? '-'
                                                                           : '?';
            // Just inside the outline, the picture.
            EXPECT_EQ(shown.pixel(box.left() + 1, box.top() + 1),
                      zoom == 1 ? buffer().pixel(11, 11) : buffer().pixel(10, 10));
            return edge;
        };
        const std::string first = topEdge();
        EXPECT_EQ(first.find('?'), std::string::npos) << first;
        EXPECT_NE(first.find("####----"), std::string::npos) << first;
        EXPECT_TRUE(QTest::qWaitFor([&] { return topEdge() != first; }, 2000)) << "the outline moves along";
        keys(Qt::Key_C, Qt::ControlModifier);
        keys(Qt::Key_Escape);
        EXPECT_EQ(topEdge().find('#'), std::string::npos) << "no outline once it is dropped";

        // A floating copy shows its pixels, each a zoom x zoom square, before it is placed.
        pasteAt({40, 30});
        ASSERT_TRUE(selection().floating());
        const QImage shown = kptest::picEdit(*m_form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage copied = buffer().copy(QRect(10, 10, 20, 10));
        int wrong = 0;
        for (int y = 1; y < 9; ++y)
            for (int x = 1; x < 19; ++x)
                for (const QPoint corner : {QPoint(0, 0), QPoint(zoom - 1, zoom - 1)})
                    wrong += shown.pixel(QPoint(40 + x, 30 + y) * zoom + corner) != copied.pixel(x, y);
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(copied, buffer().copy(QRect(40, 30, 20, 10))) << "the picture under it differs";
        // Painting only part of the canvas (as the outline's steps do) shows the same floating pixels there.
        const QRegion strips = QRegion(QRect(QPoint(41, 31) * zoom, QSize(3 * zoom + 1, 6 * zoom))) +
                               QRegion(QRect(QPoint(50, 35) * zoom, QSize(7 * zoom, 2 * zoom + 1)));
        QImage part(shown.size(), QImage::Format_RGB32);
        part.fill(Qt::red);
        kptest::picEdit(*m_form)->render(&part, strips.boundingRect().topLeft(), strips);
        int differ = 0;
        for (const QRect& r : strips)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    differ += part.pixel(x, y) != shown.pixel(x, y);
        EXPECT_EQ(differ, 0);
        keys(Qt::Key_Escape);
        m_prompts->answers << kp::PromptAnswer::Ok;
        QTest::mouseClick(frame().cmdCancel, Qt::LeftButton);
    }
}

TEST_F(Form1PixelSelection, TheClipboardCarriesOurPixelsAndAPngAndOurPixelsPasteBackExactly) {
    enterAt(1);
    m_prompts->shown.clear();
    keys(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1) << "nothing selected: a beep";
    EXPECT_EQ(m_prompts->shown[0].kind, "beep");

    dragPixels({{30, 20}, {46, 41}}); // over four cells
    const QImage copied = buffer().copy(QRect(30, 20, 16, 21));
    keys(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kp::kPixelsMimeType)));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    kp::Palette palette{};
    const auto clip = kp::decodePixelClip(data->data(QString::fromLatin1(kp::kPixelsMimeType)), &palette);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, copied);
    EXPECT_EQ(palette, state().doc.palette());
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32), kp::withEmptyTransparent(copied));

    // Pasted back, every pixel keeps its colour, so Apply gives each its index again.
    keys(Qt::Key_Escape);
    pasteAt({64, 32});
    ASSERT_TRUE(selection().floating());
    EXPECT_EQ(selection().patch().toImage(), copied);
    clickPixel({70, 40});
    EXPECT_EQ(buffer().copy(QRect(64, 32, 16, 21)), copied);
}

// Transparency has one rule: a picture's pixels less than half opaque paste as the empty colour, and the
// empty colour leaves for other programs as transparent.
TEST_F(Form1PixelSelection, SeeThroughPixelsPasteAsTheEmptyColourAndTheEmptyColourCopiesAsTransparent) {
    enterAt(1);
    QImage picture(4, 2, QImage::Format_ARGB32);
    // Colours of the palette, so that none dithers to the empty colour.
    const QRgb alphas[4] = {qRgba(0, 0, 0, 0), qRgba(240, 1, 15, 127), qRgba(240, 1, 15, 128),
                            qRgba(248, 1, 7, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, alphas[x]);
    const struct {
        const char* name;
        std::function<QMimeData*()> data;
    } sources[] = {
        {"a PNG",
         [&] {
             QByteArray png;
             QBuffer file(&png);
             file.open(QIODevice::WriteOnly);
             picture.save(&file, "PNG");
             auto* d = new QMimeData;
             d->setData(QStringLiteral("image/png"), png);
             return d;
         }},
        {"a picture",
         [&] {
             auto* d = new QMimeData;
             d->setImageData(picture);
             return d;
         }},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        QGuiApplication::clipboard()->setMimeData(s.data());
        pasteAt({3, 4});
        ASSERT_TRUE(selection().floating());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(selection().patch().pixel(x, y) == kp::kEmptyColor, x < 2) << x << "," << y;
        keys(Qt::Key_Escape);
    }

    // Emptied pixels in a copy are transparent in its PNG, the others opaque.
    dragPixels({{10, 10}, {20, 20}});
    keys(Qt::Key_Delete);
    dragPixels({{5, 5}, {30, 30}});
    const QImage copied = buffer().copy(QRect(5, 5, 25, 25));
    keys(Qt::Key_C, Qt::ControlModifier);
    const QImage png =
        QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG")
            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), copied.size());
    int transparent = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const bool empty = copied.pixel(x, y) == kp::kEmptyColor;
            transparent += empty;
            EXPECT_EQ(qAlpha(png.pixel(x, y)), empty ? 0 : 255) << x << "," << y;
        }
    EXPECT_GE(transparent, 100);
}

// Pixels from another program, or copied under another palette, go through Dither to the document's
// palette; with the same palette nothing changes.
TEST_F(Form1PixelSelection, APictureFromElsewherePastesThroughDither) {
    enterAt(1);
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgb(37 * x + 11, 90 * y + 7, 200 - 30 * x));
    const kp::Palette& palette = state().doc.palette();
    const QImage dithered = kp::pixelsInPalette(picture, palette);
    ASSERT_NE(dithered, picture.convertToFormat(QImage::Format_RGB32)) << "colours the palette lacks";

    QByteArray png;
    {
        QBuffer file(&png);
        file.open(QIODevice::WriteOnly);
        picture.save(&file, "PNG");
    }
    kp::Palette grey{};
    for (int i = 0; i < 256; ++i)
        grey[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    const QImage greyPixels = [&] {
        QImage g(4, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                g.setPixel(x, y, qRgb(30 * x + 60 * y, 30 * x + 60 * y, 30 * x + 60 * y));
        return g;
    }();
    const struct {
        const char* name;
        std::function<QMimeData*()> data;
        QImage want;
    } sources[] = {
        {"a PNG",
         [&] {
             auto* d = new QMimeData;
             d->setData(QStringLiteral("image/png"), png);
             return d;
         },
         dithered},
        {"a picture",
         [&] {
             auto* d = new QMimeData;
             d->setImageData(picture);
             return d;
         },
         dithered},
        {"our pixels under another palette", [&] { return kp::pixelClipMimeData(greyPixels, grey); },
         kp::pixelsInPalette(greyPixels, palette)},
        {"our pixels under this palette", [&] { return kp::pixelClipMimeData(dithered, palette); }, dithered},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        QGuiApplication::clipboard()->setMimeData(s.data());
        pasteAt({3, 4});
        ASSERT_TRUE(selection().floating());
        EXPECT_EQ(selection().rect(), QRect(QPoint(3, 4), s.want.size()));
        EXPECT_EQ(selection().patch().toImage(), s.want);
        for (int y = 0; y < s.want.height(); ++y)
            for (int x = 0; x < s.want.width(); ++x)
                EXPECT_TRUE(std::any_of(palette.begin(), palette.end(),
                                        [&](const kp::PaletteEntry& e) {
                                            return qRgb(e.red, e.green, e.blue) ==
                                                   selection().patch().pixel(x, y);
                                        }))
                    << "a colour of the palette at " << x << "," << y;
        keys(Qt::Key_Escape);
        EXPECT_TRUE(selection().empty());
    }
    // A PNG our picture reader refuses: the "Paste" warning says so. Nothing to paste: a beep.
    auto* junk = new QMimeData;
    junk->setData(QStringLiteral("image/png"), QByteArray("not a picture at all"));
    QGuiApplication::clipboard()->setMimeData(junk);
    m_prompts->shown.clear();
    pasteAt({3, 4});
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, "ask");
    EXPECT_EQ(m_prompts->shown[0].message.title, "Paste");
    EXPECT_TRUE(
        m_prompts->shown[0].message.text.startsWith("The picture on the clipboard cannot be pasted."));
    QGuiApplication::clipboard()->clear();
    m_prompts->shown.clear();
    pasteAt({3, 4});
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, "beep");
    EXPECT_TRUE(selection().empty());
}

// Apply puts a floating copy down before the picture goes back into tiles; the keys still belong to
// the block transforms outside pixel editing.
TEST_F(Form1PixelSelection, ApplyPlacesAFloatingCopyAndWithoutASelectionTheKeysDoNothing) {
    enterAt(1);
    const QImage original = buffer().copy();
    for (int key : {Qt::Key_X, Qt::Key_Y, Qt::Key_Z, Qt::Key_Delete})
        keys(key);
    EXPECT_EQ(buffer(), original);
    EXPECT_EQ(strokes(), 0u);

    dragPixels({{0, 0}, {32, 32}}); // the whole of cell (0, 0)
    keys(Qt::Key_C, Qt::ControlModifier);
    pasteAt({32, 64}); // onto cell (1, 2)
    QTest::mouseClick(frame().cmdApply, Qt::LeftButton);
    ASSERT_FALSE(state().pixelEditing);
    const kp::KpDocument& doc = state().doc;
    const kp::Terrain& t = doc.terrains[0];
    const kp::TileRef copy = t.ground[t.cellIndex(1, 2)], source = t.ground[t.cellIndex(0, 0)];
    ASSERT_GE(copy, 0);
    ASSERT_GE(source, 0);
    EXPECT_EQ(doc.tiles[std::size_t(copy)], doc.tiles[std::size_t(source)]) << "every index kept";
    EXPECT_NE(m_contents.terrains[0].ground[t.cellIndex(1, 2)],
              m_contents.terrains[0].ground[t.cellIndex(0, 0)])
        << "the cell had another tile before";
    EXPECT_FALSE(kptest::picEdit(*m_form)->figures().selection.visible);
}

} // namespace
