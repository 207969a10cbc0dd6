#pragma once

#include <QRgb>
#include <QWidget>

#include <functional>

namespace kp {

// `picCol` and `picFCol`: a square that shows, whenever it repaints, the colour its source gives then.
class ColourSwatch : public QWidget {
    Q_OBJECT

public:
    ColourSwatch(const char* name, const char* tooltip, QWidget* parent = nullptr);

    void setSource(std::function<QRgb()> source);
    QRgb colour() const { return m_source ? m_source() : 0xFF000000; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QRgb()> m_source;
};

} // namespace kp
