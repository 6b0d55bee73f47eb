#pragma once
// A presets dock over preset folders of the test's own: a temporary bundle
// with chosen factory presets and a temporary home with user presets. The
// dock's questions, prompts and file dialogs are answered through the seams.

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "model/postprocessing.h"
#include "platform/paths.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A preset file with the given keys and one operator per kernel.
inline void WritePreset(const QString &path, const QString &name, const QString &category, unsigned stamp,
                        const QStringList &kernels = {QStringLiteral("MP_calcPixelColorSolarize")})
{
    CPostProcessing preset;
    preset.m_strDisplayName = name;
    preset.m_strCategory = category;
    preset.m_uiTimeStamp = stamp;
    for (const QString &kernel : kernels) {
        SOperator op;
        op.SetKernel(kernel);
        SParameter slider;
        slider.m_pfValues[0] = 0.5f;
        op.m_vecParameters.append(slider);
        preset.m_vecOperators.append(op);
    }
    ASSERT_TRUE(preset.ToSettings(path));
}

class PresetsDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PL_SetContentsFolder(m_Bundle.path());
        QDir().mkpath(FactoryFolder());
        QDir().mkpath(UserFolder());
    }
    void TearDown() override
    {
        m_pDock.reset();
        HDRDialogSeams::s_Exec = nullptr;
        HDRDialogSeams::s_Exit = nullptr;
        HDRDialogSeams::s_OpenFileNames = nullptr;
        HDRDialogSeams::s_SaveFileName = nullptr;
        HDRPresetTimerStopHelper::m_uiRefCnt = 0;
        PL_SetContentsFolder(QString());
    }

    QString FactoryFolder() const { return m_Bundle.path() + QStringLiteral("/settings/"); }
    QString UserFolder() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/"); }
    QString Factory(const char *name) const { return FactoryFolder() + QLatin1String(name); }
    QString User(const char *name) const { return UserFolder() + QLatin1String(name); }

    // Factory presets of every category but "portrait", two of them natural.
    void StandardFactory()
    {
        WritePreset(Factory("varnelopp_v2_a.ini"), QStringLiteral("Klar"), QStringLiteral("natural"), 11);
        WritePreset(Factory("varnelopp_v2_b.ini"), QStringLiteral("Mild"), QStringLiteral("natural"), 12);
        WritePreset(Factory("varnelopp_v2_c.ini"), QStringLiteral("Traum"), QStringLiteral("surreal"), 13);
        WritePreset(Factory("varnelopp_v2_d.ini"), QStringLiteral("Berge"), QStringLiteral("landscape"), 14);
        WritePreset(Factory("varnelopp_v2_e.ini"), QStringLiteral("Haus"), QStringLiteral("architecture"), 15);
        WritePreset(Factory("varnelopp_v2_f.ini"), QStringLiteral("Bunt"), QStringLiteral("artistic"), 16);
    }

    HDRPresetsDockWidget &Dock()
    {
        if (!m_pDock)
            m_pDock = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("Voreinstellungen"), nullptr);
        return *m_pDock;
    }
    QVector<HDRPresetGroupBox *> &Tiles() { return Dock().m_vecPresetGroupBoxes; }
    QStringList Titles()
    {
        QStringList titles;
        for (HDRPresetGroupBox *tile : Tiles())
            titles << tile->title();
        return titles;
    }
    QStringList VisibleTitles()
    {
        QStringList titles;
        for (HDRPresetGroupBox *tile : Tiles())
            if (tile->m_bVisible)
                titles << tile->title();
        return titles;
    }
    static QString Key(const QString &path, const char *key)
    {
        return QSettings(path, QSettings::IniFormat).value(QLatin1String(key)).toString();
    }
    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> FilesOf(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder + name);
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        return files;
    }
    // An operator whose kernel name alone passes the preset file limit: a
    // chain that holds it cannot be written.
    static SOperator OversizedOperator()
    {
        SOperator op;
        op.SetKernel(QString(int(CPostProcessing::PRESET_FILE_LIMIT), QLatin1Char('k')));
        return op;
    }

    // Answers every modal question with yes and every prompt with text
    // (keeping the proposal when text is null); records what was asked.
    void AnswerYes(const QString &text = QString())
    {
        HDRDialogSeams::s_Exec = [this, text](QDialog *dialog) {
            if (auto *box = qobject_cast<HDRMessageBox *>(dialog)) {
                m_Asked << box->text();
                if (box->YesButton())
                    box->YesButton()->click();
                return 0;
            }
            if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
                m_Asked << prompt->textValue();
                if (!text.isNull())
                    prompt->setTextValue(text);
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                m_Asked << box->text();
            return 0;
        };
    }

    testsupport::TempHome m_Home;
    QTemporaryDir m_Bundle;
    QStringList m_Asked;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
};
