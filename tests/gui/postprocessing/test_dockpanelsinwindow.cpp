// The dock's assistant panels inside the main window:
// what reaches the preset tiles, the light effect in a chain run, the
// correction painter's round trip and the panels laid out when shown.
#include "tests/gui/main/documenttest.h"
#include "tests/gui/view/viewtestsupport.h"

#include "engine/kernelthreads.h"
#include "engine/openclmanager.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "model/exposureseries.h"
#include "model/postprocessing.h"
#include "tests/support/urlcatcher.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// One kernel call seen by RunRecorder: the kernel's name and the stencil copy mode that was in
// force when the call was made. The mode lets a test tell calls made before the painter opened
// from calls made after it.
struct SRun
{
    std::string name;
    // Value of MP_UI_GetPPStencilCopyMode() at the moment of the call.
    // CorrectionsOpenThePainterAtPreviewSize expects 0 here for every vignette run recorded before
    // its dialog opened.
    int copyMode;
};

// Records every kernel call of a chain run without running it.
class RunRecorder
{
public:
    RunRecorder()
    {
        // The observer lambda captures this, so the recorder must not move or outlive the runs it
        // watches. Each call is appended in order, and false is handed back to the manager.
        OpenCLManager::setKernelCallObserver([this](const MP_KernelCall &call) {
            m_Runs.push_back({call.name, MP_UI_GetPPStencilCopyMode()});
            return false;
        });
    }
    // Clearing the observer keeps later chain runs from calling into a lambda whose recorder is
    // gone.
    ~RunRecorder() { OpenCLManager::setKernelCallObserver(nullptr); }
    // Calls in the order they arrived; indexes into this vector are compared with a count taken
    // earlier to split the calls into before and after.
    std::vector<SRun> m_Runs;
};

// One main window is built per suite and shared by every TEST_F. Each test body calls several
// helper methods in turn, so every helper has to put back the state it changes.
class DockPanelsInWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The QByteArray stays alive for the whole call, so the pointer that constData() hands to
        // MP_UI_Init stays valid.
        const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
        MP_UI_Init(textures.constData(), 2);
        // The UI layer is initialised before the window is constructed.
        s_pWindow = new HDRMainWindow(-1, QString());
    }
    static void TearDownTestSuite()
    {
        // Teardown runs in reverse of setup: first the window, then the UI layer, then the options
        // singleton whose preview flag the tests change.
        delete s_pWindow;
        s_pWindow = nullptr;
        MP_UI_Release();
        COptions::destroy();
    }
    // The window outlives the test, its chain does not: no pointer to it may
    // stay behind for the next test's clicks.
    ~DockPanelsInWindow() override
    {
        // m_Chain is a member and is destroyed after this body runs. Both the dock and the window
        // drop their pointer to it here.
        D().SetCurrentPostProcessing(nullptr);
        W().m_pCurrentPostProcessing = nullptr;
    }
    void TearDown() override
    {
        // Resets the dialog seams and the UI modes to fixed values. CorrectionPainterRoundTrip
        // also calls this between helpers, so each helper starts from the same modes.
        HDRDialogSeams::s_Exec = nullptr;
        HDRDialogSeams::s_ExistingDirectory = nullptr;
        MP_UI_SetTonemappingMultipleMode(0);
        // Copy mode 1 is the starting point CorrectionsWithoutAResult assumes: its first click on
        // the active button must turn it to 0.
        MP_UI_SetPPStencilCopyMode(1);
        MP_UI_SetIsCalculatingMode(0);
        // Undoes the 0.1 that OpenPicture sets.
        MP_UI_SetPreviewSize(1.0f);
    }
    static HDRMainWindow &W() { return *s_pWindow; }
    static HDRPostProcessingDockWidget &D() { return *W().m_pPostProcessingDockWidget; }
    // A reference to the presets dock's own vector, so the loops in the tests see the live tiles.
    static QVector<HDRPresetGroupBox *> &Tiles() { return W().m_pPresetsDockWidget->m_vecPresetGroupBoxes; }
    // Searches the catalogue by kernel name and adds the first match to the dock's current chain.
    // If no entry matches, the test records a non-fatal failure with the name and keeps going.
    static void AddOperator(const QString &kernel)
    {
        for (int i = 0; i < D().CatalogueCount(); ++i)
            if (D().CatalogueOperator(i).m_strKernel == kernel) {
                D().addNewOperator(D().CatalogueItem(i));
                return;
            }
        ADD_FAILURE() << kernel.toStdString();
    }
    // A 480 x 320 series, above the smallest preview budget, in the
    // post-processing view with m_Chain as its current chain.
    void OpenPicture()
    {
        // Set before the series is built so that the preview buffer comes out smaller than the
        // full picture.
        MP_UI_SetPreviewSize(0.1f);
        CExposure *picture = viewtest::MasterPicture(480, 320, 9000, 30000, 52000, QStringLiteral("harbour.tif"));
        auto *series = new CExposureSeries();
        series->AddExposure(picture);
        series->m_pMaster = picture;
        // An ASSERT in a void helper returns only from OpenPicture; the calling helper still goes
        // on.
        ASSERT_TRUE(series->CreateBuffer());
        // 480 × 320 = 153600 pixels at full size, and 240 × 160 = 38400 in the preview, which is
        // half of each side.
        viewtest::Fill(series->m_pusBuffer, 480 * 320, 9000, 30000, 52000);
        viewtest::Fill(series->m_pusPreviewBuffer, 240 * 160, 9000, 30000, 52000);
        // The order matters: the window gets the series, then loads it, then switches the dock to
        // the expert view, and only then takes m_Chain as its current chain.
        W().m_pExposureSeries = series;
        W().postLoad(false, true, false);
        W().updateDockWidgets(HDRMainWindow::DW_PP_EXPERT);
        W().updatePostProcessing(&m_Chain, nullptr, false);
    }

    void GreyscaleAndStructureReachEveryTile()
    {
        ASSERT_FALSE(Tiles().isEmpty());
        // Colour filter button 1 gives every tile a greyscale colour of 0 and a saturation of
        // 100/300, about 0.333.
        D().FarbfilterButton(1)->click();
        for (HDRPresetGroupBox *tile : Tiles()) {
            EXPECT_EQ(tile->m_pPostProcessing->GetGreyScaleColor(), 0.0f);
            EXPECT_FLOAT_EQ(tile->m_pPostProcessing->GetGreyScaleSaturation(), 100.0f / 300.0f);
        }
        // Structure type 3 sets the type, the first structure colour and a cleared flag on every
        // tile, not only on the dock's chain.
        D().StructureTypButton(3)->click();
        for (HDRPresetGroupBox *tile : Tiles()) {
            EXPECT_EQ(tile->m_pPostProcessing->m_iStructureType, 3);
            EXPECT_EQ(tile->m_pPostProcessing->m_iStructureColors[0], 0xDFBF1F);
            EXPECT_FALSE(tile->m_pPostProcessing->m_bStructureFlag);
        }

        // With the classes shown a type switch leaves the tile previews alone.
        const auto allDone = [] {
            for (HDRPresetGroupBox *tile : Tiles())
                tile->m_bPreviewDone = true;
        };
        const auto anyRestarted = [] {
            for (HDRPresetGroupBox *tile : Tiles())
                if (!tile->m_bPreviewDone)
                    return true;
            return false;
        };
        // The show button toggles the flag. The first click turns it on; the click at 148 turns it
        // off again.
        D().StructureShowButton()->click();
        EXPECT_TRUE(Tiles().first()->m_pPostProcessing->m_bStructureFlag);
        allDone();
        D().StructureTypButton(5)->click();
        // With the flag on, switching from type 3 to type 5 left every tile marked done.
        EXPECT_FALSE(anyRestarted());
        EXPECT_EQ(Tiles().last()->m_pPostProcessing->m_iStructureType, 5);
        D().StructureShowButton()->click();
        allDone();
        D().StructureTypButton(3)->click();
        // With the flag off, switching from type 5 to type 3 reset at least one tile, so that
        // tile's preview is recomputed.
        EXPECT_TRUE(anyRestarted());
        // Leaves the structure type at 0 for the helpers that follow.
        D().setStructureType(0);
    }

    void LightEffectRepeatsToneMapping()
    {
        CPostProcessing chain;
        // A local chain is made current, so the sigmoid operator goes into it and not into
        // m_Chain.
        D().SetCurrentPostProcessing(&chain);
        AddOperator(QStringLiteral("MP_calcPixelTMsigmoid"));
        // 37 × 23 pixels × 3 channels = 2553 values, all 20000. The buffer is re-initialised
        // before each run.
        std::vector<uint16_t> source(37 * 23 * 3, 20000);
        for (int mode : {1, 2, 0}) {
            D().TonemappingMultipleButton(mode)->click();
            CPostProcessing::InitBuffer(source.data(), QSize(37, 23), QSize(), true);
            // A new recorder for each mode, so the count covers only this Process call.
            RunRecorder recorder;
            chain.Process(37, 23, true);
            int runs = 0;
            for (const SRun &run : recorder.m_Runs)
                runs += run.name == "MP_calcPixelTMsigmoid";
            // Modes 1, 2 and 0 expect the sigmoid kernel 2, 3 and 1 times.
            EXPECT_EQ(runs, mode + 1) << mode;
        }
        // Must happen before the local chain goes out of scope.
        D().SetCurrentPostProcessing(nullptr);
    }

    // Without a result the painter does not open; the steps after it still run.
    // Asked for inside an engine operation, nothing happens at all.
    void CorrectionsWithoutAResult()
    {
        int opened = 0;
        // Counts dialog executions without showing anything; returning 0 makes the dialog look
        // rejected.
        HDRDialogSeams::s_Exec = [&opened](QDialog *) {
            ++opened;
            return 0;
        };
        QSignalSpy spy(&D(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        D().StencilActiveButton()->click();
        // The click turned the copy mode from TearDown's 1 to 0 and emitted the signal once.
        ASSERT_EQ(MP_UI_GetPPStencilCopyMode(), 0);
        {
            // While the engine lock is held, the open click changes nothing: the mode, the button
            // and the signal count stay as they were.
            const MP_EngineLock busy;
            D().StencilOpenButton()->click();
        }
        EXPECT_EQ(MP_UI_GetPPStencilCopyMode(), 0);
        EXPECT_FALSE(D().StencilActiveButton()->isChecked());
        EXPECT_EQ(spy.count(), 1);
        D().StencilOpenButton()->click();
        // No dialog ran, yet the click still set the copy mode to 1, checked the active button and
        // emitted two more signals, which makes 3.
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(MP_UI_GetPPStencilCopyMode(), 1);
        EXPECT_TRUE(D().StencilActiveButton()->isChecked());
        EXPECT_EQ(spy.count(), 3); // preview mode on: before and after
    }

    void CorrectionsOpenThePainterAtPreviewSize()
    {
        OpenPicture();
        AddOperator(QStringLiteral("MP_calcPixelVignette"));
        // Preview mode is turned off both in the options and on the button, so the test can check
        // that the painter turns it on only while the dialog is open.
        COptions::getInstance()->m_bPreviewMode = false;
        W().m_pImagePreview->PreviewModeButton()->setChecked(false);
        QSignalSpy spy(&D(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        RunRecorder recorder;
        // Filled from inside the seam, so it holds the state as it was while the painter was open.
        struct
        {
            int opened = 0;
            bool preview = false;
            int copyMode = -1;
            bool painter = false;
            int announced = 0;
            size_t runsBefore = 0;
            QSize size;
        } seen;
        HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
            ++seen.opened;
            seen.preview = COptions::getInstance()->m_bPreviewMode;
            seen.copyMode = MP_UI_GetPPStencilCopyMode();
            seen.painter = qobject_cast<CStencilPainter *>(dialog) != nullptr;
            // Calls recorded up to this index happened before the dialog opened.
            seen.runsBefore = recorder.m_Runs.size();
            int w = 0;
            int h = 0;
            // Reads the size of the result the painter was given.
            W().GetActualPPBuffer(&w, &h);
            seen.size = QSize(w, h);
            // A change asked for while the painter is open waits for its closing.
            const int before = static_cast<int>(spy.count());
            D().FarbfilterButton(2)->click();
            D().OptimizeAllActiveButton()->click();
            seen.announced = static_cast<int>(spy.count()) - before;
            return 0;
        };
        MP_UI_SetPPStencilCopyMode(1);
        D().StencilOpenButton()->click();

        EXPECT_EQ(seen.opened, 1);
        EXPECT_TRUE(seen.painter);
        EXPECT_TRUE(seen.preview);
        EXPECT_EQ(seen.copyMode, 1);
        // Neither the colour filter click nor the optimize click emitted the signal while the
        // dialog was open.
        EXPECT_EQ(seen.announced, 0);
        EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
        EXPECT_EQ(MP_UI_GetPPStencilCopyMode(), 1);
        EXPECT_TRUE(D().StencilActiveButton()->isChecked());
        EXPECT_FALSE(D().IsStencilPainterOpen());
        // The painter got the result at preview size, calculated without the
        // stencils; after it the result is at full size again.
        const CExposureSeries &series = *W().m_pExposureSeries;
        // Only meaningful when the preview really is smaller, which the 0.1 preview size set in
        // OpenPicture provides.
        ASSERT_LT(series.m_iPreviewWidth, series.m_iWidth);
        EXPECT_EQ(seen.size, QSize(series.m_iPreviewWidth, series.m_iPreviewHeight));
        int width = 0;
        int height = 0;
        W().GetActualPPBuffer(&width, &height);
        EXPECT_EQ(QSize(width, height), QSize(480, 320));
        int before = 0;
        int after = 0;
        // Counts vignette calls before and after the dialog opened. The calls before it must have
        // run with copy mode 0, that is, without the stencils.
        for (size_t i = 0; i < recorder.m_Runs.size(); ++i) {
            const SRun &run = recorder.m_Runs[i];
            if (run.name != "MP_calcPixelVignette")
                continue;
            (i < seen.runsBefore ? before : after) += 1;
            if (i < seen.runsBefore)
                EXPECT_EQ(run.copyMode, 0) << i;
        }
        EXPECT_GE(before, 1);
        EXPECT_GE(after, 1);
        // The colour filter change made during the dialog reached m_Chain once the painter was
        // closed.
        EXPECT_FLOAT_EQ(m_Chain.GetGreyScaleColor(), 1.0f / 12.0f);
    }

    // The panels are built hidden; shown here only to look at their layout.
    // The save button has the main window write the animation of the
    // current result with the panel's quality, author and title.
    void WebAnimationWritesItsFolder()
    {
        QTemporaryDir out;
        // The folder picker returns the temporary directory, which is deleted when out leaves
        // scope.
        HDRDialogSeams::s_ExistingDirectory = [&out](QWidget *, const QString &, const QString &) {
            return out.path();
        };
        HDRDialogSeams::s_Exec = [](QDialog *dialog) {
            // Accepts only the crop window; every other dialog counts as rejected.
            return qobject_cast<CCropWindow *>(dialog) ? int(QDialog::Accepted) : 0;
        };
        // Catches URLs with the file scheme that get opened, so the test can check which page the
        // save opened.
        testsupport::CUrlCatcher urls{{QStringLiteral("file")}};
        D().WebAnimTitleEdit()->setText(QStringLiteral("Hafen"));
        D().WebAnimAuthorEdit()->setText(QStringLiteral("Ina"));
        D().WebAnimQualitySlider()->SetValueF(0.0f);
        D().WebAnimSaveButton()->click();
        // Cleared right after the click; TearDown clears it again.
        HDRDialogSeams::s_ExistingDirectory = nullptr;

        const QStringList folders = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(folders.first().contains(QStringLiteral("_html_"))) << folders.first().toStdString();
        const QString folder = out.path() + QLatin1Char('/') + folders.first();
        // The image sequence folder must hold 14 files, and the page must carry "title - author".
        EXPECT_EQ(QDir(folder + QStringLiteral("/ImageSequence")).entryList(QDir::Files).size(), 14);
        QFile page(folder + QStringLiteral("/Web.html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Hafen - Ina")));
        ASSERT_EQ(urls.m_Urls.size(), 1);
        EXPECT_EQ(urls.m_Urls.first(), QUrl::fromLocalFile(page.fileName()));
    }

    void PanelsLaidOutWithoutOverlaps()
    {
        // The window is shown so that the layouts compute real geometries.
        W().resize(1400, 1000);
        W().show();
        QGroupBox *boxes[] = {D().GreyScaleBox(), D().LightEffectBox(), D().StructureBox(), D().EmotionBox(),
                              D().OptimizerBox(), D().StencilBox(),     D().WebAnimBox()};
        for (QGroupBox *box : boxes)
            box->show();
        // Type 1 and the optimizer rows make those widgets visible, so they are part of the
        // overlap check.
        D().setStructureType(1);
        for (int r = 0; r < HDRPostProcessingDockWidget::OPTIMIZER_ROWS; ++r)
            D().OptimizeSlider(r)->show();
        // Lets the pending layout events run before any geometry is read.
        QApplication::processEvents();
        Screenshot(D().ContentWidget(), "postprocessing_dock_panels.png");

        for (size_t i = 0; i < std::size(boxes); ++i) {
            for (size_t j = i + 1; j < std::size(boxes); ++j)
                EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry())) << i << " " << j;
            // The box's visible widgets lie inside it and apart from each other.
            QList<QWidget *> parts;
            for (QWidget *w : boxes[i]->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    parts.append(w);
            ASSERT_FALSE(parts.isEmpty()) << i;
            for (int a = 0; a < parts.size(); ++a) {
                // A child's geometry is in its box's coordinates, so it is checked against rect()
                // and not against geometry().
                EXPECT_TRUE(boxes[i]->rect().contains(parts[a]->geometry()))
                    << boxes[i]->title().toStdString() << " " << parts[a]->metaObject()->className();
                for (int b = a + 1; b < parts.size(); ++b)
                    EXPECT_FALSE(parts[a]->geometry().intersects(parts[b]->geometry()))
                        << boxes[i]->title().toStdString() << " " << parts[a]->metaObject()->className() << " "
                        << parts[b]->metaObject()->className();
            }
        }
        // Hides everything again and resets the structure type and the slider rows for the tests
        // that follow.
        for (QGroupBox *box : boxes)
            box->hide();
        D().setStructureType(0);
        for (int r = 0; r < HDRPostProcessingDockWidget::OPTIMIZER_ROWS; ++r)
            D().OptimizeSlider(r)->hide();
    }

    // Shared by the whole suite. m_Chain, by contrast, is new for each TEST_F, because gtest
    // builds a fixture object for every test.
    static HDRMainWindow *s_pWindow;
    CPostProcessing m_Chain;
};

HDRMainWindow *DockPanelsInWindow::s_pWindow = nullptr;

} // namespace

// Every test here starts a main window of its own, so the cases share two.
TEST_F(DockPanelsInWindow, TilesLightEffectAndLayout)
{
    // The greyscale helper leaves the structure type at 0 before the layout check sets it to 1.
    GreyscaleAndStructureReachEveryTile();
    LightEffectRepeatsToneMapping();
    PanelsLaidOutWithoutOverlaps();
}

TEST_F(DockPanelsInWindow, CorrectionPainterRoundTrip)
{
    CorrectionsWithoutAResult();
    // Resets the seams and the modes between helpers; gtest calls TearDown once more after the
    // last one.
    TearDown();
    CorrectionsOpenThePainterAtPreviewSize();
    TearDown();
    WebAnimationWritesItsFolder();
}
