#pragma once
// The histogram dock: a small histogram of what is on screen with the choice
// of its curves; a click shows it at picture size in the preview.

#include "gui/base/hdrdockwidget.h"

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRHistogramDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // The size of the dock's histogram picture; empty until the dock has its label.
    QSize LabelSize() const;

    void GetInfoText(QString &text) override;

signals:
    void showHistogram();
    void updateHistogram();
    void closeClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
};
