#pragma once
// The selectable thumbnail label of the exposure panel, shared by the undo
// timeline, the preset tiles and the batch window, which set its public
// members to their needs. A press toggles the selected look (or keeps it
// with m_bStayChecked) after announcing clicked(), so receivers still see the
// old state.

#include <QLabel>

class HDRExposureLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_WIDTH = 104;
    static constexpr int DEFAULT_HEIGHT = 60;

    explicit HDRExposureLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetFixedSize(int width, int height);
    // The selected or the plain frame, with the colour scheme's codes resolved.
    void UpdateStyle(bool selected);
    // Only while highlightable: the look, then the state.
    void SetChecked(bool checked);

    bool m_bChecked = false;
    bool m_bHighlightable = true;
    bool m_bStayChecked = false;
    bool m_bIgnoreClicks = false;
    int m_iBorderWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    // The pointer came onto or left the label (before the base handling).
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
