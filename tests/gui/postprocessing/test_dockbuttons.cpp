// The buttons beside a page's controls: slider playback with its pacing and
// stops, the texture button, and the geometry clipboard.
#include "tests/gui/postprocessing/docktestsupport.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "model/options.h"

#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A clock that lets every computed frame take s_dFrameMs; the frame's
// callback runs at each of them.
double s_dNow = 0.0;
double s_dFrameMs = 0.0;
int s_iClockCalls = 0;
std::function<void(int)> s_fnOnComputedFrame;

double fakeClock()
{
    // Two readings per computed frame: before and after.
    if (s_iClockCalls++ % 2 == 0) {
        if (s_fnOnComputedFrame)
            s_fnOnComputedFrame(s_iClockCalls / 2);
        return s_dNow;
    }
    s_dNow += s_dFrameMs;
    return s_dNow;
}

class DockButtons : public DockTest
{
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        COptions::getInstance()->m_bPreviewMode = true;
        s_dNow = 0.0;
        s_dFrameMs = 0.0;
        s_iClockCalls = 0;
        s_fnOnComputedFrame = nullptr;
        HDRPostProcessingDockWidget::SetPlaybackClock(fakeClock);
        MP_UI_SetKernelSampleRate(1.0f);
        MP_UI_SetKernelExponent(2.0f);
        MP_UI_SetKeyPressedMode(0);
        // Row 0 "Helligkeit Kontrast Gamma" (sliders -100..100), row 1 "Vignettierung".
        addByKernel("MP_calcPixelBasicTools");
        addByKernel("MP_calcPixelVignette");
        dock().selectOperator(0);
    }
    void TearDown() override
    {
        DockTest::TearDown();
        HDRPostProcessingDockWidget::SetPlaybackClock(nullptr);
        HDRPostProcessingDockWidget::s_fnChooseTexture = nullptr;
        s_fnOnComputedFrame = nullptr;
        MP_UI_SetAnimMode(0);
        MP_UI_SetKeyPressedMode(0);
        COptions::destroy();
    }
    HDRSlider *slider0() { return page("MP_calcPixelBasicTools").m_aSliders[0]; }
    void play() { page("MP_calcPixelBasicTools").m_aSliderButtons[0]->click(); }
};

} // namespace

// Undisturbed playback: up to the top, down to the bottom, back to the start,
// with coarse sampling while it runs and the engine settings restored after.
// Frames of 10 ms skip the next two (10 -> 6.5 -> 3 ms of debt).
TEST_F(DockButtons, PlaybackRunsItsCourseAndPacesFrames)
{
    const struct
    {
        double frameMs;
        int recalculations;
    } cases[] = {{0.0, 1500}, {10.0, 501}, {3.0, 1500}, {3.5, 751}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frameMs);
        s_dFrameMs = c.frameMs;
        const float start = slider0()->GetValueF();
        float highest = 0.0f, lowest = 1.0f;
        float sampleRate = 0.0f, exponent = 0.0f;
        int calls = 0;
        QObject context;
        QObject::connect(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing, &context, [&] {
            ++calls;
            highest = std::max(highest, value(0, 0));
            lowest = std::min(lowest, value(0, 0));
            sampleRate = MP_UI_GetKernelSampleRate();
            exponent = MP_UI_GetKernelExponent();
            if (calls == 2) {
                EXPECT_EQ(MP_UI_GetAnimMode(), 1);
                EXPECT_TRUE(m_Chain.m_bGlobalChange);
            }
        });
        play();
        EXPECT_EQ(calls, c.recalculations);
        EXPECT_GT(highest, 0.99f);
        EXPECT_LT(lowest, 0.01f);
        EXPECT_FLOAT_EQ(sampleRate, 1.0f); // the last frame runs with the settings restored
        EXPECT_FLOAT_EQ(slider0()->GetValueF(), start);
        EXPECT_FLOAT_EQ(value(0, 0), start);
        EXPECT_EQ(MP_UI_GetAnimMode(), 0);
        EXPECT_FLOAT_EQ(MP_UI_GetKernelSampleRate(), 1.0f);
        EXPECT_FLOAT_EQ(MP_UI_GetKernelExponent(), 2.0f);
        (void)exponent;
    }
}

// During playback the engine samples at 0.5 with an exponent of at least 3.5.
TEST_F(DockButtons, PlaybackUsesCoarseSampling)
{
    std::vector<std::pair<float, float>> seen;
    s_fnOnComputedFrame = [&](int frame) {
        if (frame == 5)
            seen.emplace_back(MP_UI_GetKernelSampleRate(), MP_UI_GetKernelExponent());
    };
    play();
    MP_UI_SetKernelExponent(5.0f);
    s_iClockCalls = 0;
    play();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(0.5f, 3.5f));
    EXPECT_EQ(seen[1], std::make_pair(0.5f, 5.0f));
    EXPECT_FLOAT_EQ(MP_UI_GetKernelExponent(), 5.0f);
}

// Escape (the key flag) ends playback at the next frame and leaves the slider
// where it was; an unchecked row stores the frames but never recalculates.
TEST_F(DockButtons, PlaybackStops)
{
    for (bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        dock().ChainList()->item(0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        dock().selectOperator(0);
        const float start = slider0()->GetValueF();
        s_iClockCalls = 0;
        int frames = 0;
        s_fnOnComputedFrame = [&](int frame) {
            frames = frame;
            if (frame == 100)
                MP_UI_SetKeyPressedMode(1);
        };
        QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        play();
        // The frame after the key is the last one, and it is computed.
        EXPECT_EQ(frames, 101);
        EXPECT_EQ(spy.count(), checked ? 102 : 0);
        EXPECT_NEAR(slider0()->GetValueF(), start + 102.0f / 750.0f, 0.01f);
        EXPECT_FLOAT_EQ(value(0, 0), slider0()->GetValueF());
        EXPECT_EQ(MP_UI_GetAnimMode(), 0);
        EXPECT_FLOAT_EQ(MP_UI_GetKernelSampleRate(), 1.0f);
        MP_UI_SetKeyPressedMode(0);
        dock().selectOperator(0);
    }
}

// The frames go to the operator the playback started on. Moving the chain
// list's current row (as Tab or the arrow keys do) leaves the other operator
// alone; replacing the chain ends the playback.
TEST_F(DockButtons, PlaybackKeepsToItsRow)
{
    CPostProcessing other;
    const struct
    {
        const char *name;
        std::function<void()> disturb;
        bool runsOn;
    } cases[] = {{"row moved", [&] { dock().ChainList()->setCurrentRow(1); }, true},
                 {"chain replaced", [&] { dock().SetCurrentPostProcessing(&other); }, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dock().SetCurrentPostProcessing(&m_Chain);
        dock().selectOperator(0);
        const std::vector<float> vignette(m_Chain.m_vecOperators[1].m_vecParameters[0].m_pfValues,
                                          m_Chain.m_vecOperators[1].m_vecParameters[0].m_pfValues + 4);
        const float start = value(0, 0);
        int frames = 0;
        bool received = false;
        s_iClockCalls = 0;
        s_fnOnComputedFrame = [&](int frame) {
            frames = frame;
            if (frame == 10)
                c.disturb();
            if (frame == 50 && m_Chain.m_vecOperators[0].m_vecParameters[0].m_pfValues[0] != start)
                received = true;
            EXPECT_TRUE(std::equal(vignette.begin(), vignette.end(),
                                   m_Chain.m_vecOperators[1].m_vecParameters[0].m_pfValues))
                << frame;
        };
        play();
        EXPECT_EQ(received, c.runsOn);
        EXPECT_EQ(frames, c.runsOn ? 1499 : 10);
        EXPECT_EQ(MP_UI_GetAnimMode(), 0);
        EXPECT_FLOAT_EQ(MP_UI_GetKernelSampleRate(), 1.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_Chain.m_vecOperators[1].m_vecParameters[0].m_pfValues[i], vignette[i]);
    }
}

// Without preview mode the playback asks first; "Nein" changes nothing.
TEST_F(DockButtons, PlaybackOutsidePreviewModeAsks)
{
    COptions::getInstance()->m_bPreviewMode = false;
    QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    CQuestionAnswerer answerer("Nein");
    play();
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(s_iClockCalls, 0);
    EXPECT_FLOAT_EQ(MP_UI_GetKernelSampleRate(), 1.0f);
}

// The texture button stores the chosen slot; a negative answer leaves the
// slider alone.
TEST_F(DockButtons, TextureButtonStoresTheChosenSlot)
{
    addByKernel("MP_calcPixelStructureCloth"); // "Typ" slots 4..10, row 2
    const auto &cloth = page("MP_calcPixelStructureCloth");
    HDRSlider *typ = cloth.m_aSliders[0];
    EXPECT_TRUE(typ->isHidden());
    EXPECT_EQ(cloth.m_aSliderButtons[0]->height(), 51);
    const struct
    {
        int answer;
        int expected;
        int recalculations;
    } cases[] = {{7, 7, 1}, {-1, 7, 0}, {10, 10, 1}, {4, 4, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const HDRSlider *asked = nullptr;
        HDRPostProcessingDockWidget::s_fnChooseTexture = [&](const HDRSlider *s) {
            asked = s;
            return c.answer;
        };
        QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        cloth.m_aSliderButtons[0]->click();
        EXPECT_EQ(asked, typ);
        EXPECT_EQ(typ->GetValueInt(), c.expected);
        EXPECT_FLOAT_EQ(value(2, 0), typ->GetValueF());
        EXPECT_EQ(spy.count(), c.recalculations);
    }
}

// Copy fills the clipboard from one page and enables every page's paste
// button; paste and delete ask first and go through the change path.
TEST_F(DockButtons, GeometryClipboard)
{
    const auto &basic = page("MP_calcPixelBasicTools");
    const auto &vignette = page("MP_calcPixelVignette");
    ASSERT_EQ(basic.m_aGeometryPaste.size(), 1);
    EXPECT_FALSE(basic.m_aGeometryPaste[0]->isEnabled());
    EXPECT_FALSE(vignette.m_aGeometryPaste[0]->isEnabled());
    EXPECT_TRUE(basic.m_aGeometryCopy[0]->isHidden());

    const int geometry0 = m_Chain.m_vecOperators[0].m_vecParameters.size() - 1;
    const int geometry1 = m_Chain.m_vecOperators[1].m_vecParameters.size() - 1;
    ASSERT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[geometry0].m_eType, SParameter::GEOMETRY);
    float *sets0 = m_Chain.m_vecOperators[0].m_vecParameters[geometry0].m_pfValues;
    float *sets1 = m_Chain.m_vecOperators[1].m_vecParameters[geometry1].m_pfValues;
    for (int i = 0; i < 256; ++i)
        sets0[i] = 0.001f * i;
    basic.m_aGeometryCopy[0]->click();
    EXPECT_TRUE(std::equal(sets0, sets0 + 256, dock().GeometryClipboard()));
    EXPECT_TRUE(basic.m_aGeometryPaste[0]->isEnabled());
    EXPECT_TRUE(vignette.m_aGeometryPaste[0]->isEnabled());
    sets0[0] = 9.0f; // the clipboard holds its own copy
    EXPECT_EQ(dock().GeometryClipboard()[0], 0.0f);

    dock().selectOperator(1);
    const struct
    {
        const char *name;
        QPushButton *button;
        const char *answer;
        float first, last; // sets1[1] and sets1[255] afterwards
        int recalculations;
    } cases[] = {{"paste declined", vignette.m_aGeometryPaste[0], "Nein", 0.0f, 0.0f, 0},
                 {"paste", vignette.m_aGeometryPaste[0], "Ja", 0.001f, 0.255f, 1},
                 {"delete declined", vignette.m_aGeometryDelete[0], "Nein", 0.001f, 0.255f, 0},
                 {"delete", vignette.m_aGeometryDelete[0], "Ja", 0.0f, 0.0f, 1},
                 {"button of another page", basic.m_aGeometryPaste[0], "Ja", 0.0f, 0.0f, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Chain.m_bChanged = false;
        QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        CQuestionAnswerer answerer(QString::fromUtf8(c.answer));
        c.button->click();
        EXPECT_FLOAT_EQ(sets1[1], c.first);
        EXPECT_FLOAT_EQ(sets1[255], c.last);
        EXPECT_EQ(spy.count(), c.recalculations);
        EXPECT_EQ(m_Chain.m_bChanged, c.recalculations > 0);
    }
    EXPECT_EQ(sets0[1], 0.001f); // the source operator is untouched
}
