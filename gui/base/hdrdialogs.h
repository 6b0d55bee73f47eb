#pragma once
// The frames every window shares: the tool-window base with an optional help
// area that mirrors the information dock and follows the main window's one
// show-info setting, the question box, the text prompt and the file dialog.

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextBrowser>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A text browser without a context menu.
class _QTextBrowser : public QTextBrowser
{
public:
    explicit _QTextBrowser(QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class HDRInfoDialog : public QDialog
{
    Q_OBJECT

public:
    // Dialog with a close button only: 0xA001103.
    static constexpr Qt::WindowFlags WINDOW_FLAGS = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                                                    Qt::WindowCloseButtonHint;
    static constexpr int INFO_BUTTON_SIZE = 34;
    static constexpr int INFO_BROWSER_WIDTH = 300;

    // The parent is the main window.
    explicit HDRInfoDialog(QWidget *parent);

    // Appends the help area to the main layout; subclasses call it at the end
    // of their constructor, after their own content.
    void CreateInfoArea();
    // Fits the dialog to its contents; with center, over the main window.
    void Resize(bool center);

    QHBoxLayout *MainLayout() const { return m_pMainLayout; }
    // The help area's column (null before CreateInfoArea).
    QVBoxLayout *InfoLayout() const { return m_pInfoLayout; }
    QPushButton *InfoButton() const { return m_pInfoButton; }
    _QTextBrowser *InfoBrowser() const { return m_pInfoBrowser; }

signals:
    void showInfo(bool bShow);

public slots:
    // Without a help area these act as the plain dialog's.
    void done(int r) override;
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QHBoxLayout *m_pMainLayout = nullptr;
    QVBoxLayout *m_pInfoLayout = nullptr;
    QPushButton *m_pInfoButton = nullptr;
    _QTextBrowser *m_pInfoBrowser = nullptr;
};

// A notice or question with a "no" button (the default) and, when its caption
// is given, a "yes" button. Run it with exec() and ask YesClicked().
class HDRMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    HDRMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                  const QString &yesText, const QString &noText);

    bool YesClicked() const;
    void SetYesIsStandardButton();

    QPushButton *YesButton() const { return m_pYesButton; }
    QPushButton *NoButton() const { return m_pNoButton; }

private:
    QPushButton *m_pYesButton = nullptr;
    QPushButton *m_pNoButton = nullptr;
};

// A one-line text prompt, widened by blanks after its label.
class HDRInputDialog : public QInputDialog
{
    Q_OBJECT

public:
    HDRInputDialog(QWidget *parent, const QString &title, const QString &label, const QString &text,
                   const QString &okText, const QString &cancelText);
};

class HDRFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    HDRFileDialog(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                  QFileDialog::FileMode mode, QFileDialog::Option option);
};
