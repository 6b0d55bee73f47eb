#pragma once
// A stand-in for the main window: registers itself as the host of the base
// widgets for its lifetime, and its show-info action and slots do what the
// main window's do: the information dock follows the action.

#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/mainwindowhost.h"

#include <QAction>
#include <QRect>
#include <QStringList>

class CFakeMainWindow : public IMainWindowHost
{
public:
    explicit CFakeMainWindow(const QRect &geometry = QRect(100, 80, 1200, 800))
        : m_Geometry(geometry)
    {
        m_ShowInfoAct.setCheckable(true);
        g_pMainWindowHost = this;
    }
    ~CFakeMainWindow() override { g_pMainWindowHost = nullptr; }

    QRect MainWindowGeometry() const override { return m_Geometry; }
    QAction *ShowInfoAction() const override { return const_cast<QAction *>(&m_ShowInfoAct); }
    void SetShowInfoActChecked(bool checked) override
    {
        m_iSetShowInfoCalls++;
        {
            const QSignalBlocker block(&m_ShowInfoAct);
            m_ShowInfoAct.setChecked(checked);
        }
        showInfoClicked();
    }
    void showInfoClickedExternal(bool checked) override
    {
        m_ExternalCalls.append(checked);
        m_ShowInfoAct.setChecked(checked);
    }
    void SetRadiusText(const QString &text) override { m_RadiusTexts.append(text); }

    // The action's handler: the information dock follows the action.
    void showInfoClicked()
    {
        if (!g_pInfoDockWidget)
            return;
        g_pInfoDockWidget->setVisible(m_ShowInfoAct.isEnabled() && m_ShowInfoAct.isChecked());
    }

    QAction m_ShowInfoAct;
    QRect m_Geometry;
    int m_iSetShowInfoCalls = 0;
    QList<bool> m_ExternalCalls;
    QStringList m_RadiusTexts;
};
