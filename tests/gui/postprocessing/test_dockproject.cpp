/*
 * Checks that the dock writes its settings to an INI project file and reads them back, with
 * fallbacks for missing or out-of-range keys. SetUp writes a three-entry film table into a
 * temporary directory and points the static film file path at it before the dock is built.
 * TearDown clears that path and puts the engine's film, panorama and radius modes back, because
 * those engine settings outlive the dock. project() opens a fresh INI file in the same directory
 * for each save or load.
 */
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include "engine/MP_calc.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DockProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The entries are "none", a and b, and the out-of-range test relies on there being exactly
        // three.
        const QString films = m_Dir.path() + "/films.xml";
        QFile f(films);
        f.open(QIODevice::WriteOnly);
        f.write(R"(<f><operator visible="1" name="none"/><operator visible="1" name="a" grainstrength="0.3"/>
                   <operator visible="1" name="b" grainstrength="0.6"/></f>)");
        f.close();
        HDRPostProcessingDockWidget::s_strFilmTypeFile = films;
        m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
    }
    void TearDown() override
    {
        m_pDock.reset();
        HDRPostProcessingDockWidget::s_strFilmTypeFile.clear();
        MP_UI_SetFilmTypeAfterPPMode(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetRadiusDisplayMode(0);
    }
    QSettings *project(const char *name)
    {
        // Replaces the previous settings object, so a pointer from an earlier call must not be
        // used after the next one.
        m_Settings.reset(new QSettings(m_Dir.path() + "/" + name, QSettings::IniFormat));
        return m_Settings.get();
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRPostProcessingDockWidget> m_pDock;
    std::unique_ptr<QSettings> m_Settings;
};

} // namespace

TEST_F(DockProject, SavesAllKeys)
{
    QSettings *s = project("p.ini");
    m_pDock->SaveProject(*s, QString());
    s->beginGroup("PostProcessingDock");
    // The key count and the exact key names, as written, fix the saved format.
    EXPECT_EQ(s->allKeys().size(), 78);
    EXPECT_TRUE(s->contains("ParnoramaMode"));
    EXPECT_TRUE(s->contains("StructureDetectionRecoverTyp10/Value4"));
    EXPECT_EQ(s->value("FilmTypPrePost").toInt(), 1);
}

// Missing keys fall back: film after the chain, grey scale 0.5 / 0.0.
TEST_F(DockProject, MissingKeysFallBack)
{
    // Set to 0 first, so reading 1 after loading an empty file proves that the fallback was
    // applied.
    MP_UI_SetFilmTypeAfterPPMode(0);
    QSettings *s = project("empty.ini");
    m_pDock->LoadProject(*s, QString());
    EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), 1);
    QSettings *out = project("out.ini");
    m_pDock->SaveProject(*out, QString());
    EXPECT_EQ(out->value("PostProcessingDock/GreyScaleColor").toFloat(), 0.5f);
    EXPECT_EQ(out->value("PostProcessingDock/GreyScaleSaturation").toFloat(), 0.0f);
    EXPECT_EQ(out->value("PostProcessingDock/SmoothButton").toBool(), false);
}

// A stored film index outside the table loads entry 0 and reads no entry.
TEST_F(DockProject, FilmIndexOutsideTheTable)
{
    // -1, -3 and 3 lie outside indices 0 to 2 and load entry 0, while 2 is kept. The stored
    // pre/post value 0 is applied each time.
    for (int stored : {-1, -3, 3, 2}) {
        QSettings *s = project("f.ini");
        s->setValue("PostProcessingDock/FilmTyp", stored);
        s->setValue("PostProcessingDock/FilmTypPrePost", 0);
        m_pDock->LoadProject(*s, QString());
        EXPECT_EQ(m_pDock->FilmTypCombo()->currentIndex(), stored == 2 ? 2 : 0) << stored;
        EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), 0);
    }
    m_pDock.reset();
    // With no film file the combo is empty, so not even index 0 can be chosen and -1 remains.
    HDRPostProcessingDockWidget::s_strFilmTypeFile = m_Dir.path() + "/missing.xml";
    m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
    QSettings *s = project("g.ini");
    s->setValue("PostProcessingDock/FilmTyp", -1);
    m_pDock->LoadProject(*s, QString());
    EXPECT_EQ(m_pDock->FilmTypCombo()->currentIndex(), -1);
}

TEST_F(DockProject, CollapsiblesRoundTrip)
{
    m_pDock->SetInitialUserPath(m_Dir.path() + "/");
    m_pDock->CollapsiblesFromSettings(); // no file: unchanged
    EXPECT_TRUE(m_pDock->IsPostProcessSectionOpen());
    m_pDock->SetPostProcessSectionOpen(false);
    // Saving the closed state and then reopening the section in the widget shows that the later
    // read restores the saved value.
    m_pDock->CollapsiblesToSettings();
    m_pDock->SetPostProcessSectionOpen(true);
    m_pDock->CollapsiblesFromSettings();
    EXPECT_FALSE(m_pDock->IsPostProcessSectionOpen());
}
