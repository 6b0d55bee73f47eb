#pragma once
// The report window of the local usage statistics: the report, made afresh
// from the main window's store each time the window opens, in a read-only
// browser, and a button that closes the window.

#include "gui/base/hdrdialogs.h"

class QPushButton;
class QTextBrowser;

class HDRStatisticWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int BROWSER_SIZE = 600;
    static constexpr int EXIT_BUTTON_WIDTH = 106;
    static constexpr int EXIT_BUTTON_HEIGHT = 34;

    explicit HDRStatisticWindow(QWidget *parent);

    QTextBrowser *TextBrowser() const { return m_pTextBrowser; }
    QPushButton *ExitButton() const { return m_pExitButton; }

public slots:
    // The plain dialog's: this window has no help area.
    void done(int r) override;
    void exitClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTextBrowser *m_pTextBrowser = nullptr;
    QPushButton *m_pExitButton = nullptr;
};
