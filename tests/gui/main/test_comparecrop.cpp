// The compare and crop windows in the real main window, as a user meets them:
// the compare window shows the stages of the current view, flips them and is
// refreshed by a recalculation; the crop window offered before a save cuts
// and captions the saved picture, or lets it through whole, or cancels it.
// Both leave screenshots in the build tree.

#include "tests/gui/main/documenttest.h"

#include "engine/imaging/previews.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcomparelabel.h"
#include "gui/view/hdrcroplabel.h"
#include "gui/view/hdrcropwindow.h"
#include "model/cropdata.h"
#include "model/postprocessing.h"

#include <FreeImage.h>
#include <QCheckBox>
#include <QLineEdit>

#include <vector>

namespace {

using CompareCropInWindow = DocumentTest;

QRgb HighBytes(const uint16_t *p)
{
    return qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
}

void Send(QWidget *widget, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), widget->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The RGB16 pixels of a 16-bit TIFF, top row first.
std::vector<uint16_t> ReadTiff16(const QString &path, int *width, int *height)
{
    std::vector<uint16_t> pixels;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, path.toLocal8Bit().constData(), 0);
    if (!bitmap)
        return pixels;
    *width = static_cast<int>(FreeImage_GetWidth(bitmap));
    *height = static_cast<int>(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < *height; ++y) {
        const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, *height - 1 - y));
        for (int x = 0; x < *width; ++x)
            pixels.insert(pixels.end(), {row[x].red, row[x].green, row[x].blue});
    }
    FreeImage_Unload(bitmap);
    return pixels;
}

} // namespace

TEST_F(CompareCropInWindow, BothWindowsWorkOnTheShownPicture)
{
    enum EAnswer { CROP_AND_CAPTION, NOTHING, CANCEL } answer = CROP_AND_CAPTION;
    CCropWindow *crop = W().m_pCropWindow;
    // Each showing of the crop window is answered once, even when a
    // screenshot lets the answerer look again.
    bool answered = false;
    CDialogAnswerer answerer([&](QWidget *modal) {
        if (modal != crop) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (answered || !crop->isVisible())
            return;
        answered = true;
        if (answer == CANCEL) {
            crop->CancelButton()->click();
            return;
        }
        if (answer == NOTHING) {
            crop->ResetButton()->click();
            crop->SaveButton()->click();
            return;
        }
        // The top-left corner dragged inwards, and a caption on its box.
        CCropLabel *label = crop->CropLabel();
        const QPoint corner(label->Selection().Frame().Left(), label->Selection().Frame().Top());
        Send(label, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        Send(label, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        Send(label, QEvent::MouseMove, corner + QPoint(90, 60), Qt::NoButton, Qt::LeftButton);
        Send(label, QEvent::MouseButtonRelease, corner + QPoint(90, 60), Qt::LeftButton, Qt::NoButton);
        crop->CaptionEdit()->setText(QStringLiteral("Herbst am See"));
        crop->BackgroundButton()->click();
        Screenshot(crop, "crop_window.png");
        crop->SaveButton()->click();
    });
    W().loadImage(Png(QStringLiteral("ausschnitt.png"), 240, 160));
    ASSERT_NE(Series(), nullptr);
    ASSERT_FALSE(W().IsHDRView());

    // ---- The compare window ----
    W().m_pOptionsWindow->m_pGammaViewCheckBox->setChecked(true);
    W().compareWindowAct->trigger();
    CCompareDockWidget *dock = W().m_pCompareDock;
    CCompareLabel *label = dock->CompareLabel();
    ASSERT_TRUE(dock->isVisible());
    QApplication::processEvents();

    // Post-processing: the HDR picture (with the display gamma) against the result.
    int w = 0, h = 0, rw = 0, rh = 0;
    const unsigned short *hdr = W().GetActualHDRBuffer(&w, &h);
    const unsigned short *result = W().GetActualPPBuffer(&rw, &rh);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(QSize(rw, rh), QSize(w, h));
    EXPECT_EQ(label->GetLeftBuffer(rw, rh), hdr);
    EXPECT_EQ(label->GetRightBuffer(rw, rh), result);
    EXPECT_TRUE(label->GetLeftShowGamma());
    EXPECT_FALSE(label->GetRightShowGamma());

    // The frame's first pixel shows the first picture's first pixel.
    ASSERT_FALSE(label->pixmap().isNull());
    ASSERT_TRUE(label->IsCompareAvailable());
    std::vector<int32_t> gamma(MP_TABLE_SIZE);
    MP_buildDisplayGammaTable(gamma.data());
    const uint16_t hdrGamma[3] = {static_cast<uint16_t>(gamma[hdr[0]]), static_cast<uint16_t>(gamma[hdr[1]]),
                                  static_cast<uint16_t>(gamma[hdr[2]])};
    const QPoint corner(label->Divider().ImageFrame().Left(), label->Divider().ImageFrame().Top());
    EXPECT_EQ(label->pixmap().toImage().pixel(corner), HighBytes(hdrGamma));
    // Flipped, the result comes first, without gamma.
    dock->FlipButton()->click();
    EXPECT_EQ(label->pixmap().toImage().pixel(corner), HighBytes(result));
    EXPECT_EQ(dock->OrientationButton(0)->icon().name(), QStringLiteral("CompareVertikalFlipped"));
    dock->FlipButton()->click();

    // A recalculation with the window open refreshes it.
    m_Logged.clear();
    W().refreshClicked();
    EXPECT_TRUE(Logged(QStringLiteral("m_pCompareDock->Refresh()")));
    dock->OrientationButton(2)->click();
    dock->LuminanceToggleButton()->click();
    Screenshot(dock, "compare_window.png");

    // ---- The crop window before a save ----
    const std::vector<uint16_t> shown(result, result + static_cast<size_t>(w) * h * 3);
    int calls = 0;
    QString saved;
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        ++calls;
        return saved;
    };
    // A selection and a caption: the crop's size, the caption burnt in below.
    saved = m_Dir.path() + QStringLiteral("/ausschnitt.tiff");
    W().saveResultImage();
    ASSERT_TRUE(crop->CropLabel()->HasSelection());
    ASSERT_TRUE(crop->GetCropData().m_bCaptionBackground);
    SCropData data;
    const _hlp::SRangedRectRel rel = crop->CropLabel()->GetSelectionRel();
    data.m_Rect = SCropRect{rel.Left(), rel.Top(), rel.Right(), rel.Bottom()};
    const SCropPixels p = CropPixels(data, w, h);
    int cw = 0, ch = 0;
    std::vector<uint16_t> pixels = ReadTiff16(saved, &cw, &ch);
    ASSERT_EQ(QSize(cw, ch), QSize(p.Width(), p.Height()));
    ASSERT_GT(p.m_iLeft, 0);
    int changedAbove = 0, captionBelow = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const uint16_t *s = pixels.data() + (static_cast<size_t>(y) * cw + x) * 3;
            const uint16_t *o = shown.data() + (static_cast<size_t>(y + p.m_iTop) * w + x + p.m_iLeft) * 3;
            const bool same = s[0] == o[0] && s[1] == o[1] && s[2] == o[2];
            if (y < ch / 2)
                changedAbove += same ? 0 : 1;
            else if (s[0] > 46000 && s[1] > 46000 && s[2] > 46000 && !same)
                ++captionBelow;
        }
    EXPECT_EQ(changedAbove, 0);
    EXPECT_GT(captionBelow, 20);

    // Neither: the whole picture, and no crop data reaches the writer.
    answer = NOTHING;
    answered = false;
    saved = m_Dir.path() + QStringLiteral("/ganz.tiff");
    m_Logged.clear();
    W().saveResultImage();
    pixels = ReadTiff16(saved, &cw, &ch);
    EXPECT_EQ(QSize(cw, ch), QSize(w, h));
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), pixels.begin(), pixels.end()));
    EXPECT_TRUE(Logged(QStringLiteral("CropData=NULL")));

    // Cancelled: no dialog, no file.
    answer = CANCEL;
    answered = false;
    saved = m_Dir.path() + QStringLiteral("/nie.tiff");
    calls = 0;
    W().saveResultImage();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(QFileInfo::exists(saved));
    HDRDialogSeams::s_SaveFileName = nullptr;

    // ---- The exposure stage: the master picture against the merged one, both with gamma ----
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    EXPECT_EQ(label->GetLeftBuffer(rw, rh), W().GetActualMasterBuffer(&w, &h));
    EXPECT_EQ(label->GetRightBuffer(rw, rh), W().GetActualHDRBuffer(&w, &h));
    EXPECT_TRUE(label->GetLeftShowGamma());
    EXPECT_TRUE(label->GetRightShowGamma());
    EXPECT_EQ(W().GetActualPPBuffer(&w, &h), nullptr);

    // A new project puts both windows back.
    MP_UI_SetAskForSaveProjectMode(0);
    ASSERT_TRUE(W().newProject());
    EXPECT_FALSE(dock->IsLuminanceSelected());
    EXPECT_EQ(dock->CompareLabel()->Divider().Orientation(), CCompareDivider::ORIENTATION_VERTICAL);
    EXPECT_TRUE(crop->GetCropData().m_strText.isEmpty());
    EXPECT_FALSE(crop->CropLabel()->HasSelection());
}
