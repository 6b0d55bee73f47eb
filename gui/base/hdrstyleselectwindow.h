#pragma once
// The interface design dialog: the user picks the base colour of the free
// colour scheme from a colour field, and its round design. It writes no
// settings; its opener reads the confirmed values after it closes.

#include "gui/base/hdrdialogs.h"

#include <QLabel>

class QCheckBox;
class QPushButton;

// Reports presses and drags as a position relative to the label, kept inside
// 0.001..0.999.
class HDRStyleColorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRStyleColorLabel(QWidget *parent);

signals:
    void valueSelected(float x, float y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void ReportPosition(const QPointF &pos);
};

class HDRStyleSelectWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int FIELD_WIDTH = 350;
    static constexpr int FIELD_HEIGHT = 150;
    static constexpr int SWATCH_SIZE = 150;
    // The grid on which the start point is searched.
    static constexpr int SEARCH_COLUMNS = 400;
    static constexpr int SEARCH_ROWS = 100;

    explicit HDRStyleSelectWindow(QWidget *parent);

    // The opener's colour (0xRRGGBB) and round flag; call before every show.
    void SetData(int color, bool border);
    // The confirmed values, read after the dialog has closed.
    int Color() const { return m_iColor; }
    bool Border() const { return m_bBorder; }

    void updateColorSelectLabel(float x, float y);

    int NewColor() const { return m_iNewColor; }
    float PosX() const { return m_fPosX; }
    float PosY() const { return m_fPosY; }
    HDRStyleColorLabel *ColorSelectLabel() const { return m_pColorSelectLabel; }
    HDRStyleColorLabel *ColorLabel() const { return m_pColorLabel; }
    QCheckBox *BorderCheckBox() const { return m_pBorderCheckBox; }
    QCheckBox *BrightCheckBox() const { return m_pBrightCheckBox; }
    QPushButton *DiscardButton() const { return m_pDiscardButton; }
    QPushButton *ConfirmButton() const { return m_pConfirmButton; }

public slots:
    void styleColorSelected(float x, float y);
    void brightCheckBoxClicked();
    void borderCheckBoxClicked();
    void discardClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_iColor = 0x5F5F5F;
    bool m_bBorder = true;
    int m_iNewColor = 0x5F5F5F;
    bool m_bNewBorder = true;
    float m_fPosX = 0.5f;
    float m_fPosY = 0.5f;
    HDRStyleColorLabel *m_pColorSelectLabel = nullptr;
    HDRStyleColorLabel *m_pColorLabel = nullptr;
    QCheckBox *m_pBorderCheckBox = nullptr;
    QCheckBox *m_pBrightCheckBox = nullptr;
    QPushButton *m_pDiscardButton = nullptr;
    QPushButton *m_pConfirmButton = nullptr;
};
