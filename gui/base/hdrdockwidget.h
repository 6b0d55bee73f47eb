#pragma once
// Base of the side panels: a fixed width, a vertically scrolling content area
// and a title highlight that marks the dock the user works in. Highlighting
// shows the dock's help text in the information dock.

#include <QDockWidget>

class QScrollArea;
class QVBoxLayout;

class HDRDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int DOCK_WIDTH = 312;

    HDRDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Off: the plain title. On: ">> title <<", and the help text goes to the
    // information dock.
    void SetHighlighted(bool on);
    // The dock's help text (HTML).
    virtual void GetInfoText(QString &text) = 0;

    QString Title() const { return m_sTitle; }
    // A new title text, shown at once in the current highlight state.
    void SetTitle(const QString &title);
    QWidget *ContentWidget() const { return m_pContentWidget; }
    QScrollArea *ScrollArea() const { return m_pScrollArea; }
    // Subclasses put their controls here.
    QVBoxLayout *ContentLayout() const { return m_pContentLayout; }

private:
    QString ShownTitle() const;

    QString m_sTitle;
    bool m_bHighlighted = false;
    QWidget *m_pContentWidget = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QVBoxLayout *m_pContentLayout = nullptr;
};
