#pragma once
// The histogram dock: a small histogram of what is on screen with the choice
// of its curves; a click shows it at picture size in the preview.

#include "gui/base/hdrdockwidget.h"

#include <QLabel>

class QCheckBox;

// A label that tells a mouse press.
class _QLabel : public QLabel
{
    Q_OBJECT

public:
    explicit _QLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    static constexpr int LABEL_WIDTH = 270;
    static constexpr int LABEL_HEIGHT = 160;

    HDRHistogramDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // The size of the dock's histogram picture.
    QSize LabelSize() const;
    // Shows a histogram picture unscaled.
    void SetPixmap(const QPixmap &pixmap);

    void GetInfoText(QString &text) override;

    QCheckBox *m_pLuminanceCheckBox = nullptr;
    QCheckBox *m_pRedCheckBox = nullptr;
    QCheckBox *m_pGreenCheckBox = nullptr;
    QCheckBox *m_pBlueCheckBox = nullptr;
    QCheckBox *m_pCumulativeCheckBox = nullptr;
    _QLabel *m_pHistogramLabel = nullptr;

signals:
    void showHistogram();
    void updateHistogram();
    void closeClicked();

public slots:
    void labelClicked();
    void checkBoxToggled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCheckBox *CreateCheckBox(const QString &text, bool checked, const char *style, const char *toolTipKey);
};
