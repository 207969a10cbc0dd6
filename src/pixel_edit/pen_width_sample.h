#pragma once

#include <QWidget>

namespace kp {

// `lnDW`: the pen-width sample, a black dot as thick as the pen, centred in the widget and clipped by
// the frame around it. It lies under the frame's controls and takes no mouse input.
class PenWidthSample : public QWidget {
    Q_OBJECT

public:
    PenWidthSample(QPoint centre, QWidget* parent = nullptr);

    void setThickness(int thickness);
    int thickness() const { return m_thickness; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_thickness = 1;
};

} // namespace kp
