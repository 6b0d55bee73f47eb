#pragma once
// The timeline dock: the undo points from left to right, oldest first.

#include <QDockWidget>

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    HDRTimelineDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
