// The sequence player on the real main window: a series of three pictures
// is shown blended with its film strip; play, the timeline drag and the
// controls change the play parameters; a single picture shows nothing.

#include "tests/gui/main/mainwindowtest.h"
#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrslider.h"
#include "gui/windows/hdrsequenceplayer.h"
#include "gui/windows/hdrviewerseams.h"
#include "model/exposure.h"
#include "model/exposureseries.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Pixels of the label that are pure white: only the file name is drawn so.
int WhitePixels(QWidget *label)
{
    const QImage shown = label->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    return count;
}

// A picture of one colour with even weights, at full and preview size.
CExposure *Picture(uint16_t r, uint16_t g, uint16_t b, const QString &name)
{
    auto *picture = new CExposure();
    picture->m_iWidth = 48;
    picture->m_iHeight = 32;
    picture->m_iPreviewWidth = 48;
    picture->m_iPreviewHeight = 32;
    EXPECT_TRUE(picture->CreateBuffer());
    for (uint16_t *buffer : {picture->m_pusBuffer, picture->m_pusPreviewBuffer})
        for (int i = 0; i < 48 * 32; ++i) {
            buffer[i * 3] = r;
            buffer[i * 3 + 1] = static_cast<uint16_t>(g + i * 20);
            buffer[i * 3 + 2] = b;
        }
    std::fill_n(picture->m_pusWeightMap, 48 * 32, uint16_t(40000));
    std::fill_n(picture->m_pusPreviewWeightMap, 48 * 32, uint16_t(40000));
    picture->SetFilePath(QStringLiteral("/fotos/") + name);
    return picture;
}

CExposureSeries *SeriesOf(int count)
{
    auto *series = new CExposureSeries();
    const uint16_t reds[3] = {60000, 20000, 5000};
    // The program's series hold one picture (as loading builds them); a
    // restored project can hold more, put in here directly.
    for (int i = 0; i < count; ++i)
        series->m_vecExposures.append(
            Picture(reds[i % 3], 10000, static_cast<uint16_t>(8000 * i), QStringLiteral("bild%1.jpg").arg(i)));
    series->m_pMaster = series->m_vecExposures.front();
    return series;
}

} // namespace

TEST_F(MainWindowTest, TheSequencePlayerPlaysASeriesAndShowsNothingForOnePicture)
{
    HDRViewerSeams::s_Clock = [n = 0.0]() mutable { return n += 10.0; };
    W().show();
    delete W().m_pExposureSeries;
    W().m_pExposureSeries = SeriesOf(3);
    CSequencePlayer *player = W().m_pSequencePlayer;
    EXPECT_EQ(player->m_PlayParam.m_eMode, SPlayParam::ePM_PINGPONG);
    bool shown = false;
    QTimer::singleShot(0, player, [&] {
        shown = !player->m_pImageLabel->pixmap().isNull() && !player->m_pTimelineLabel->pixmap().isNull();
        EXPECT_FLOAT_EQ(player->m_PlayParam.m_fSpeed, 1.2f); // n = 3: default 3 / 2.5
        EXPECT_FALSE(player->m_pDefaultButton->isEnabled());
        // Play: each 10 ms tick moves the position by speed / n per second.
        player->m_pPlayButton->click();
        player->OnTimer();
        EXPECT_NEAR(player->m_PlayParam.m_fPosition, 1.2f / 3.0f * 0.01f, 1e-6f);
        // A press on the timeline seeks and holds the position while held.
        CSequenceTimelineLabel *timeline = player->m_pTimelineLabel;
        const QPoint middle(timeline->width() / 2, timeline->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, middle, timeline->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(timeline, &press);
        EXPECT_TRUE(timeline->m_bDragging);
        EXPECT_NEAR(player->m_PlayParam.m_fPosition, 0.5f, 0.02f);
        const float held = player->m_PlayParam.m_fPosition;
        player->OnTimer();
        EXPECT_EQ(player->m_PlayParam.m_fPosition, held);
        EXPECT_EQ(player->m_Metric.m_uiImageIdx, 1u);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, timeline->mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(timeline, &release);
        player->m_apModeButtons[1]->click();
        EXPECT_EQ(player->m_PlayParam.m_eMode, SPlayParam::ePM_FORWARD);
        EXPECT_TRUE(player->m_pDefaultButton->isEnabled());
        // The name of the picture shown, drawn over it while the pointer is in.
        player->m_pImageLabel->OnShowFileName(false);
        EXPECT_EQ(WhitePixels(player->m_pImageLabel), 0);
        player->m_pImageLabel->OnShowFileName(true);
        EXPECT_GT(WhitePixels(player->m_pImageLabel), 20);
        Screenshot(player, "sequence_player.png");
        player->m_pCloseButton->click();
    });
    player->Show();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(player->m_pTimer->isActive());

    // One picture: the labels stay empty and the dialog still works.
    delete W().m_pExposureSeries;
    W().m_pExposureSeries = SeriesOf(1);
    CSequencePlayer fresh(&W());
    QTimer::singleShot(0, &fresh, [&] {
        EXPECT_TRUE(fresh.m_pImageLabel->pixmap().isNull());
        EXPECT_TRUE(fresh.m_pTimelineLabel->pixmap().isNull());
        EXPECT_FALSE(fresh.m_Metric.IsValid());
        fresh.m_pCloseButton->click();
    });
    fresh.Show();
    HDRViewerSeams::s_Clock = nullptr;
}
