#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kp {

// A picture surface that keeps its drawing: it shows its image at the top-left corner over a plain
// background. The palette dialog's swatch grid and the import's working canvas are both one.
class PictureCanvas : public QWidget {
    Q_OBJECT

public:
    PictureCanvas(const QString& name, QColor background, QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QColor m_background;
};

} // namespace kp
