#pragma once
// The about window: the program's name, edition and version with the legal
// notice and links, the credits and the licence texts of the libraries the
// program uses, each in a read-only box, and an OK button.

#include "gui/base/hdrdialogs.h"

class QPushButton;
class QTextBrowser;

class HDRAboutWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int BOX_WIDTH = 520;
    static constexpr int BUTTON_WIDTH = 106;
    static constexpr int BUTTON_HEIGHT = 34;

    explicit HDRAboutWindow(QWidget *parent);

    // The version box's text: name, edition and version, then the notice,
    // with every "CODE_HOMEPAGEURL" in any letter case replaced by homepage.
    static QString VersionText(const QString &notice, const QString &homepage);

    QPushButton *m_pOKButton = nullptr;
    QTextBrowser *m_pVersionBrowser = nullptr;

public slots:
    void confirmClicked();
    // The plain dialog's: this window has no help area.
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
};

// A welcome text with a "show always" box kept in welcome.ini of the folder
// given, and a close button. Nothing in the program opens it yet.
class HDRWelcomeWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int BROWSER_WIDTH = 1000;
    static constexpr int BROWSER_HEIGHT = 600;

    // iniPath: the folder of welcome.ini, with its trailing separator.
    HDRWelcomeWindow(const QString &text, const QString &iniPath, bool showCheckBox, QWidget *parent);

    void SetIniPath(const QString &iniPath);
    void AppendText(const QString &s);
    // Checks the box and stores it.
    void Reset();
    void ShowAlwaysFromSettings();
    void ShowAlwaysToSettings();

    bool m_bShowCheckBox = true;
    QString m_sText;
    QString m_sIniPath;
    class QCheckBox *m_pShowAlwaysCheck = nullptr;
    QPushButton *m_pCloseButton = nullptr;
    QTextBrowser *m_pTextBrowser = nullptr;

public slots:
    void showAlwaysClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
};
