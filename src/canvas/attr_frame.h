#pragma once

#include <QGroupBox>
#include <QImage>

class QCheckBox;
class QScrollBar;

namespace kp {

class AttributeStripView;

// The "Attributes" frame `frmAttr`: the icon strip `pAttr` seen through the container `picCtr`, its
// scroll bar `HSA1` and the red marker `ShpSel` on the chosen icon. It reports the value the user
// picks by mouse or arrow key; the owner hands back the value to mark.
class AttrFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit AttrFrame(const QImage& strip, QWidget* parent = nullptr);

    // Moves the marker onto the icon of value.
    void showChosen(int value);
    int shownValue() const { return m_shown; }
    // Places the scroll bar in the container and sets its range.
    void paletteLayoutUpdate();
    // Resizes the container and lays the strip out for it (a hidden frame gets no resize events).
    void setContainerWidth(int width);

    QWidget* picCtr = nullptr;
    AttributeStripView* pAttr = nullptr;
    QWidget* ShpSel = nullptr;
    QScrollBar* HSA1 = nullptr;
    // "Mark odd attributes": outline the cells whose attribute differs from their ground tile's most
    // common one.
    QCheckBox* ckOddAttributes = nullptr;

signals:
    void attributeChosen(int value);
    void oddAttributesToggled(bool on);

private:
    int m_shown = 0;
};

} // namespace kp
