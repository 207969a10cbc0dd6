#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace kp {

// The strip along the bottom of the main window: on the left what the canvas has under the pointer, on
// the right the zoom, which can also be chosen there.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    static constexpr int kHeight = 22;

    QLabel* lblStatus = nullptr;
    QComboBox* cbZoom = nullptr;

    // Each changes the controls only when what they show changes.
    void showText(const QString& text);
    void showZoom(int zoom);

signals:
    void zoomChosen(int zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace kp
