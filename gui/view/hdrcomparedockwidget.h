#pragma once
// The compare window: the picture before and after the current stage, side
// by side, in a dock that floats beside the main window.

#include <QDockWidget>

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    CCompareDockWidget(const QString &title, QWidget *parent);

    // Redraws the compare view while it is visible; whether it did.
    bool Refresh();
    void Reset();
    void SetDefaultSizing(bool docked);

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
