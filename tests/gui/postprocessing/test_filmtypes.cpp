/*
 * Checks how the dock reads the film type table: which entries are taken, the cap on entries and
 * broken files, how choosing an entry sets the graining and intensity sliders, the exclusive
 * Pre/Post buttons, and the log line naming the entries. dockWith writes the given XML to a
 * temporary file, points the static path at it and builds a new dock. TearDown destroys the dock,
 * clears the path and sets the engine back to film after the chain.
 */
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include "engine/MP_calc.h"
#include "model/postprocessingsettings.h"
#include "platform/log.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class FilmTypes : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pDock.reset();
        HDRPostProcessingDockWidget::s_strFilmTypeFile.clear();
        MP_UI_SetFilmTypeAfterPPMode(1);
    }
    // Tests reset m_pDock before calling this again, so only one dock exists at a time.
    HDRPostProcessingDockWidget &dockWith(const QByteArray &xml)
    {
        const QString path = m_Dir.path() + "/filmtypes.xml";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        f.close();
        HDRPostProcessingDockWidget::s_strFilmTypeFile = path;
        m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
        return *m_pDock;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRPostProcessingDockWidget> m_pDock;
};

} // namespace

// Only visible "1" and versions up to 200 are taken; the graining default
// follows the entry, clamped.
TEST_F(FilmTypes, FileRulesAndGrainingDefault)
{
    // Three of the six entries are taken: "none", "quarter" and "much". "1 " and "true" fail the
    // exact visible match, 201 is above the version limit, and an entry with no version is taken.
    HDRPostProcessingDockWidget &dock = dockWith(R"(<films>
 <operator visible="1" version="0" name="none" brightness="0.5"/>
 <operator visible="1 " version="0" name="blank"/>
 <operator visible="true" version="0" name="word"/>
 <operator visible="1" version="201" name="new"/>
 <operator visible="1" version="200" name="quarter" grainstrength="0.25" temperature="0.8"/>
 <operator visible="1" name="much" grainstrength="1.7"/>
</films>)");
    ASSERT_EQ(dock.FilmTypeCount(), 3);
    EXPECT_EQ(dock.FilmTypCombo()->itemText(1), "quarter");
    // Hidden while entry 0 is chosen.
    EXPECT_FALSE(dock.FilmTypIntensitySlider()->isVisibleTo(&dock));
    SFilmType t;
    ASSERT_TRUE(dock.GetFilmType(1, t));
    EXPECT_EQ(t.m_fTemperature, 0.8f);
    // Indices 3 and -1 lie outside the three taken entries.
    EXPECT_FALSE(dock.GetFilmType(3, t));
    EXPECT_FALSE(dock.GetFilmType(-1, t));

    QSignalSpy spy(&dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    // Choosing an entry asks once for recalculation, shows the intensity slider at 100 and sets
    // graining from grainstrength: 0.25 gives 25.
    dock.FilmTypCombo()->setCurrentIndex(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(dock.FilmTypIntensitySlider()->isVisibleTo(&dock));
    EXPECT_EQ(dock.FilmTypGrainingSlider()->GetValueInt(), 25);
    EXPECT_EQ(dock.FilmTypIntensitySlider()->GetValueInt(), 100);
    dock.FilmTypCombo()->setCurrentIndex(2);
    // A grainstrength of 1.7 would give 170 and is clamped to 100.
    EXPECT_EQ(dock.FilmTypGrainingSlider()->GetValueInt(), 100);
    // The chain reads the dock through the settings interface.
    EXPECT_EQ(&IPostProcessingSettings::Current(), &dock);
    EXPECT_EQ(IPostProcessingSettings::Current().GetFilmTypeIndex(), 2);
}

TEST_F(FilmTypes, MissingOrBrokenFileAndTooManyEntries)
{
    HDRPostProcessingDockWidget::s_strFilmTypeFile = m_Dir.path() + "/none.xml";
    m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
    // Without the file there are no entries and no selection. Once the dock is gone, the settings
    // interface reports no dock.
    EXPECT_EQ(m_pDock->FilmTypeCount(), 0);
    EXPECT_EQ(m_pDock->GetFilmTypeIndex(), -1);
    m_pDock.reset();
    EXPECT_FALSE(IPostProcessingSettings::Current().HasDock());

    QByteArray many = "<films>";
    // All 600 entries are read, and only the first 512 are kept.
    for (int i = 0; i < 600; ++i)
        many += "<operator visible=\"1\" version=\"0\" name=\"f" + QByteArray::number(i) + "\"/>";
    many += "</films>";
    EXPECT_EQ(dockWith(many).FilmTypeCount(), 512);
    m_pDock.reset();
    // The file breaks off inside the second entry; the complete first entry is still taken.
    EXPECT_EQ(dockWith("<films><operator visible=\"1\" name=\"a\"/><operator visible=").FilmTypeCount(), 1);
}

// Pre and Post: exactly one checked; with no film type chosen the engine
// setting changes but nothing is recalculated.
TEST_F(FilmTypes, PreAndPostButtons)
{
    HDRPostProcessingDockWidget &dock = dockWith("<f><operator visible=\"1\" name=\"none\"/></f>");
    // Post starts checked, and TearDown sets the engine back to the same mode.
    EXPECT_TRUE(dock.FilmTypPostButton()->isChecked());
    EXPECT_FALSE(dock.FilmTypPreButton()->isChecked());
    QSignalSpy spy(&dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    // Clicking Pre sets the engine to 0 and unchecks Post.
    dock.FilmTypPreButton()->click();
    EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), 0);
    EXPECT_FALSE(dock.FilmTypPostButton()->isChecked());
    dock.FilmTypPreButton()->click(); // already checked: stays
    EXPECT_TRUE(dock.FilmTypPreButton()->isChecked());
    // Only the "none" entry exists, so switching between Pre and Post triggers no recalculation.
    EXPECT_EQ(spy.count(), 0);
}

// The diagnostic line names the taken film types in UTF-8, as one line of the log.
TEST_F(FilmTypes, DiagnosticLineIsUtf8)
{
    std::vector<std::string> lines;
    // The sink collects each log line and is removed again right after the dock is built.
    PL_SetLogSink([&lines](const std::string &line) { lines.push_back(line); });
    dockWith(R"(<films>
 <operator visible="1" version="0" name="kein Filmtyp"/>
 <operator visible="0" version="0" name="verborgen"/>
 <operator visible="1" version="0" name="Porträt warm"/>
</films>)");
    PL_SetLogSink(nullptr);
    // The hidden entry is left out, ä appears as its two UTF-8 bytes, and every name is followed
    // by ", ".
    const std::string expected = "filmtypes: kein Filmtyp, Portr\xc3\xa4t warm, ";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}
