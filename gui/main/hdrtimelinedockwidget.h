#pragma once
// The timeline dock: the undo points from left to right, oldest first.

#include <QDockWidget>
#include <QList>

class HDRExposureLabel;

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    HDRTimelineDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Unchecks every undo-point thumbnail.
    void SetAllUnselected();

    // The undo points' thumbnails, oldest first.
    QList<HDRExposureLabel *> m_lThumbnails;

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
