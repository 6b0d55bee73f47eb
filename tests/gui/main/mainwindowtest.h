#pragma once
// A main window built as the program builds it, on a started engine, for
// each test; the process-wide state the tests change is put back.

#include "engine/MP_calc.h"
#include "gui/main/hdrmainwindow.h"
#include "model/options.h"
#include "platform/paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
        MP_UI_Init(textures.constData(), 2);
    }
    static void TearDownTestSuite() { MP_UI_Release(); }

    void SetUp() override { m_pWindow = std::make_unique<HDRMainWindow>(-1, QString()); }
    void TearDown() override
    {
        m_pWindow.reset();
        // The window hands the engine the texture files' loader; later tests
        // in this process expect empty slots to stay empty.
        MP_UI_SetTextureLoader(nullptr);
        MP_UI_SetAnimMode(0);
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetPreviewSize(1.0f);
        COptions::destroy();
        PL_SetContentsFolder(QString());
    }

    HDRMainWindow &W() { return *m_pWindow; }

    std::unique_ptr<HDRMainWindow> m_pWindow;
};

// The texts of a menu's or tool bar's entries, "-" for a separator and the
// title of a submenu.
inline QStringList EntryTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The German texts as the program shows them without a translation.
inline QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}
