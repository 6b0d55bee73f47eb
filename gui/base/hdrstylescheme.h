#pragma once
// The interface colour scheme the user chose: kept in "stylecode.ini" in the
// user data folder, shown by the "Styles..." submenu (title, icon and checks)
// and switched by its eight actions. Owned by the main window, whose scheme
// methods delegate here; the active scheme itself lives in the style-sheet
// colour engine, which every window reads when it styles itself.

#include <QObject>

class CStyleSheetEngine;
class HDRStyleSelectWindow;
class QAction;
class QMenu;
class QWidget;

class CStyleScheme : public QObject
{
    Q_OBJECT

public:
    static constexpr int FIXED_SCHEMES = 7;

    explicit CStyleScheme(QObject *parent = nullptr);
    CStyleScheme(CStyleSheetEngine &engine, QObject *parent);

    // <user data folder>/stylecode.ini
    static QString SettingsPath();

    // One key each, with a log line. A missing file gives scheme 1, colour
    // 0x5F5F5F and round design; a missing key in a present file 0 or false.
    int StyleCodeFromFolderSettings() const;
    int StyleColorFromFolderSettings() const;
    bool StyleBorderFromFolderSettings() const;
    // Writes all three keys and makes them the active scheme.
    void StyleCodeToFolderSettings(int code, int color, bool border);
    // Start-up: the three readers in order; their values become the active scheme.
    void LoadFromFolderSettings();

    // The seven fixed schemes' actions and the free scheme's, children of
    // parent, each checkable and triggering the switch.
    void createActions(QObject *parent);
    // Adds the "Styles..." submenu with schemes 1 to 4 to menu and shows the
    // active scheme in it.
    QMenu *createStyleMenu(QMenu *menu);
    // The submenu's title and icon follow the active scheme; exactly its action
    // is checked (none for an unknown scheme code).
    void setStyleCodeMenuActTextIcon();

    // The design dialog the free scheme's action runs (owned by its parent).
    HDRStyleSelectWindow *CreateStyleSelectWindow(QWidget *parent);
    void SetStyleSelectWindow(HDRStyleSelectWindow *window) { m_pStyleSelectWindow = window; }
    // The widget that carries the base style sheet (the main window).
    void SetStyleSheetTarget(QWidget *target) { m_pStyleSheetTarget = target; }

    // Switches to the scheme of one of the eight actions: the file is always
    // written; a change of scheme updates the submenu, re-applies the base
    // style sheet and asks the main window to refresh its own widgets.
    void SwitchScheme(QAction *action);

    QAction *StyleSheetAct(int code) const;
    QAction *StyleSheetFreeAct() const { return m_pStyleSheetFreeAct; }
    QMenu *StyleMenu() const { return m_pStyleMenu; }
    HDRStyleSelectWindow *StyleSelectWindow() const { return m_pStyleSelectWindow; }

signals:
    // After a change of scheme: the preview frame, docks, thumbnails and the
    // compare window take the new scheme.
    void refreshInterface();

public slots:
    // The slot of all eight actions; the sender names the scheme.
    void styleSheetActClicked();

private:
    void SyncActionChecks();

    CStyleSheetEngine &m_Engine;
    QAction *m_pStyleSheetAct[FIXED_SCHEMES] = {};
    QAction *m_pStyleSheetFreeAct = nullptr;
    QMenu *m_pStyleMenu = nullptr;
    HDRStyleSelectWindow *m_pStyleSelectWindow = nullptr;
    QWidget *m_pStyleSheetTarget = nullptr;
};
