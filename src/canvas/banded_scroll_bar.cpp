#include "canvas/banded_scroll_bar.h"

#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComplex>

namespace kp {

namespace {

// Qt shares a fill of more than 95 spans out among its threads; a band stays below that.
constexpr int kBand = 64;

class BandedScrollBarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const QRect whole = option->rect;
        const bool tall = whole.height() >= whole.width();
        const int length = tall ? whole.height() : whole.width();
        if (control != CC_ScrollBar || length <= kBand) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        for (int from = 0; from < length; from += kBand) {
            painter->save();
            painter->setClipRect(tall ? QRect(whole.left(), whole.top() + from, whole.width(), kBand)
                                      : QRect(whole.left() + from, whole.top(), kBand, whole.height()),
                                 Qt::IntersectClip);
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            painter->restore();
        }
    }
};

} // namespace

void paintInBands(QScrollBar* bar) {
    // Over the application's style of the moment; the bar owns it.
    auto* style = new BandedScrollBarStyle();
    style->setParent(bar);
    bar->setStyle(style);
}

} // namespace kp
