#pragma once
// The information dock: one HTML text browser that shows the help text of
// the highlighted dock or the open window.

#include "gui/base/hdrdockwidget.h"

class QTextBrowser;

class HDRInfoDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 312;
    static constexpr int MIN_HEIGHT = 200;
    static constexpr int TOP_BOTTOM_HEIGHT = 193;

    HDRInfoDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
    // Clears g_pInfoDockWidget when it points here.
    ~HDRInfoDockWidget() override;

    // The target of every help text.
    void UpdateText(const QString &html);
    // On: the size rules of the dock's area apply (at once when visible).
    // Off: the dock can take any size.
    void EnableFixedSize(bool on);
    void SetIsTitleScreen(bool on) { m_bIsTitleScreen = on; }
    bool IsTitleScreen() const { return m_bIsTitleScreen; }

    // Leaves the text unchanged: highlighting this dock clears it.
    void GetInfoText(QString &text) override;
    QSize sizeHint() const override;

    QString CurrentText() const { return m_sCurrentText; }
    // A slot for the help-area windows: the text to give back when they close.
    QString SavedText() const { return m_sSavedText; }
    void SetSavedText(const QString &text) { m_sSavedText = text; }
    QTextBrowser *TextBrowser() const { return m_pTextBrowser; }

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ApplySizeRules();

    QTextBrowser *m_pTextBrowser = nullptr;
    QString m_sCurrentText;
    QString m_sSavedText;
    bool m_bFixedSize = false;
    bool m_bIsTitleScreen = false;
};

// The one global information dock, null until the main window makes it.
extern HDRInfoDockWidget *g_pInfoDockWidget;
