/*
 * Builds the crop dialog and renders its preview. The constructor sizes the view from the primary
 * screen, builds the image row, the caption row and the command row in that order, then calls
 * Reset to set the data and the controls to their defaults. Each caption slot writes one field of
 * m_CropData and calls Update. Update calls MP_UI_previewCropView twice: first over the whole
 * picture to get the frame, which it hands to the label with the aspect, then over the label's
 * selection to draw the pixmap. Show runs the dialog and copies m_CropData and the selection into
 * the result only when the user saves.
 */
#include "gui/view/hdrcropwindow.h"

#include "engine/imaging/cropview.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrcroplabel.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The view takes this share of the screen, plus the label's margins.
constexpr double kViewShare = 0.6;
constexpr int kButtonSide = 30;
constexpr int kCommandWidth = 106;
constexpr int kCommandHeight = 34;
constexpr int kCaptionEditHeight = 30;
constexpr int kCaptionMaxLength = 1000;
constexpr int kCaptionEditMinWidth = 50;
// What the caption row needs beside its line edit.
constexpr int kCaptionRowControls = 430;
// Indexed by the aspect button id in OnAspectChanged. Each entry is width over height, so 4.0f /
// 3.0f is a landscape 4:3, and 0.5f is twice as high as wide; -1 is free.
constexpr float kAspectPresets[CCropWindow::ASPECT_PRESETS] = {-1.0f, 1.0f, 2.0f, 4.0f / 3.0f,
                                                               16.0f / 9.0f, 0.5f, 2.0f / 3.0f};

// Pairs an icon theme name with a tooltip marked by QT_TRANSLATE_NOOP in the "CCropWindow"
// context. CaptionButton translates it later with tr, which looks it up in that same class
// context.
struct SCaptionButton
{
    const char *m_pszIcon;
    const char *m_pszTooltip;
};

// The array index is the button id in the size group, and m_iCaptionSize indexes m_apSizeButtons
// in Reset, so a size outside 0..2 cannot be shown.
constexpr SCaptionButton kSizeButtons[] = {
    {"CropTextSmall", QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Small")},
    {"CropTextMedium", QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Normal")},
    {"CropTextLarge", QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Large")},
};
// Id 0 is the bottom button and id 1 the top one, which is the mapping that OnPositionChanged and
// Reset use.
constexpr SCaptionButton kPositionButtons[] = {
    {"CropTextBottom", QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Position Bottom")},
    {"CropTextTop", QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Position Top")},
};

// Without a primary screen the rectangle is empty, so the view shrinks to the label's margins
// alone.
QRect defaultScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QPushButton *commandButton(QWidget *parent, const QString &text, const QString &tooltip)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(kCommandWidth, kCommandHeight);
    button->setToolTip(HDRToolTipText(tooltip));
    return button;
}

} // namespace

CCropWindow::CCropWindow(QWidget *parent)
    : QDialog(parent)
{
    const QRect screen = defaultScreen();
    // The screen share is cut to an int before the margins are added. On a 1920 by 1080 screen the
    // view is 1152 plus two margins wide and 648 plus two margins high. Both sizes must be set
    // before the rows are built, because the label and the caption edit are sized from them.
    m_iMaxViewWidth = static_cast<int>(kViewShare * screen.width()) + 2 * CCropLabel::VIEW_MARGIN;
    m_iMaxViewHeight = static_cast<int>(kViewShare * screen.height()) + 2 * CCropLabel::VIEW_MARGIN;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSymbol"), QIcon()));
    setWindowTitle(tr("Crop Window Title"));
    setWindowOpacity(1.0);
    auto *layout = new QVBoxLayout(this);
    _gui::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With SetFixedSize the dialog takes its layout's size hint. The label has a fixed size, so
    // the window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CreateImageRow(layout);
    CreateCaptionRow(layout);
    CreateButtonRow(layout);
    m_pSaveButton->setFocus();
    // Reset comes after the rows because it writes to the edit and the buttons they create.
    Reset();
}

void CCropWindow::CreateImageRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    m_pCropLabel = new CCropLabel(this);
    m_pCropLabel->setFixedSize(m_iMaxViewWidth, m_iMaxViewHeight);
    row->addWidget(m_pCropLabel);
    // The label raises SigUpdate and the preview is rendered again.
    connect(m_pCropLabel, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);
}

QPushButton *CCropWindow::CaptionButton(const char *icon, const char *tooltip)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(kButtonSide, kButtonSide);
    button->setCheckable(true);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), QIcon()));
    button->setToolTip(HDRToolTipText(tr(tooltip)));
    return button;
}

void CCropWindow::CreateCaptionRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    row->addSpacing(_gui::AdjustWidth(6));
    auto *caption = new QLabel(tr("Texteingabe"), this);
    caption->setFixedWidth(_gui::AdjustWidth(90));
    row->addWidget(caption, 0, Qt::AlignLeft);

    m_pCaptionEdit = new QLineEdit(this);
    // The edit gets 80 % of whatever the other controls in the row leave, and never less than 50
    // pixels. A 1000-pixel view gives (1000 - 430) * 0.8 = 456. A view 430 pixels wide or less
    // gives 50.
    m_pCaptionEdit->setFixedWidth(
        _hlp::MathMax(static_cast<int>((m_iMaxViewWidth - kCaptionRowControls) * 0.8), kCaptionEditMinWidth));
    m_pCaptionEdit->setFixedHeight(kCaptionEditHeight);
    m_pCaptionEdit->setMaxLength(kCaptionMaxLength);
    m_pCaptionEdit->setToolTip(HDRToolTipText(tr("tooltip Crop Window SubTitle")));
    row->addWidget(m_pCaptionEdit, 0, Qt::AlignLeft);
    connect(m_pCaptionEdit, &QLineEdit::textChanged, this, &CCropWindow::OnSubTitleChanged);

    m_pBackgroundButton = CaptionButton("CropTextBackground", QT_TR_NOOP("tooltip Crop Window Background"));
    m_pBackgroundButton->setChecked(false);
    row->addWidget(m_pBackgroundButton, 1, Qt::AlignRight);
    connect(m_pBackgroundButton, &QPushButton::toggled, this, &CCropWindow::OnBackgroundChanged);

    row->addSpacing(_gui::AdjustWidth(50));
    m_pSizeGroup = new QButtonGroup(this);
    m_pSizeGroup->setExclusive(true);
    for (int id = 0; id < 3; ++id) {
        m_apSizeButtons[id] = CaptionButton(kSizeButtons[id].m_pszIcon, kSizeButtons[id].m_pszTooltip);
        m_pSizeGroup->addButton(m_apSizeButtons[id], id);
        row->addWidget(m_apSizeButtons[id], 0, Qt::AlignHCenter);
    }
    // idPressed fires on every press, including on the button that is already checked, so the same
    // size may be stored and rendered again.
    connect(m_pSizeGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnSizeChanged);

    row->addSpacing(_gui::AdjustWidth(50));
    m_pPositionGroup = new QButtonGroup(this);
    m_pPositionGroup->setExclusive(true);
    for (int id = 0; id < 2; ++id) {
        m_apPositionButtons[id] = CaptionButton(kPositionButtons[id].m_pszIcon, kPositionButtons[id].m_pszTooltip);
        m_pPositionGroup->addButton(m_apPositionButtons[id], id);
        row->addWidget(m_apPositionButtons[id], 0, Qt::AlignHCenter);
    }
    connect(m_pPositionGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnPositionChanged);
    row->addSpacing(_gui::AdjustWidth(6));
}

void CCropWindow::CreateButtonRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    row->addSpacing(_gui::AdjustWidth(6));
    m_pResetButton = commandButton(this, tr("Reset"), tr("tooltip Crop Window Reset"));
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);
    m_pSaveButton = commandButton(this, tr("Speichern"), tr("tooltip Crop Window Speichern"));
    row->addWidget(m_pSaveButton, 1, Qt::AlignRight);
    m_pCancelButton = commandButton(this, tr("Abbrechen"), tr("tooltip Crop Window Abbrechen"));
    row->addWidget(m_pCancelButton, 0, Qt::AlignRight);
    row->addSpacing(_gui::AdjustWidth(6));
    connect(m_pResetButton, &QPushButton::clicked, this, &CCropWindow::OnResetClicked);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CCropWindow::OnSaveClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CCropWindow::OnCancelClicked);
}

void CCropWindow::Reset()
{
    // The data is reset first, because the controls below read their states from it.
    m_CropData.Reset();
    m_pCropLabel->Reset();
    // The controls follow the defaults; their signals would only store them again.
    const QSignalBlocker blockEdit(m_pCaptionEdit);
    const QSignalBlocker blockBackground(m_pBackgroundButton);
    m_pCaptionEdit->clear();
    m_pBackgroundButton->setChecked(m_CropData.m_bCaptionBackground);
    // The size and position groups are not blocked: setChecked does not emit pressed, so idPressed
    // does not fire here. Reset does not render; OnResetClicked calls Update afterwards.
    m_apPositionButtons[m_CropData.m_bCaptionAtBottom ? 0 : 1]->setChecked(true);
    m_apSizeButtons[m_CropData.m_iCaptionSize]->setChecked(true);
}

void CCropWindow::Show(SCropResult &result)
{
    // Resetting the result first means every early return leaves it as cancelled.
    result.Reset();
    if (!m_pCropLabel || HDRDialogSeams::Exec(*this) != QDialog::Accepted)
        return;
    // Without a selection m_Rect is left as result.Reset set it, and m_bHasSelection stays false.
    if (m_pCropLabel->HasSelection()) {
        const _hlp::SRangedRectRel rel = m_pCropLabel->GetSelectionRel();
        result.m_Data.m_bHasSelection = true;
        result.m_Data.m_Rect = SCropRect{rel.Left(), rel.Top(), rel.Right(), rel.Bottom()};
    }
    result.m_Data.m_strText = m_CropData.m_strText;
    result.m_Data.m_bCaptionBackground = m_CropData.m_bCaptionBackground;
    result.m_Data.m_strFont = m_CropData.m_strFont;
    result.m_Data.m_iCaptionSize = m_CropData.m_iCaptionSize;
    result.m_Data.m_bCaptionAtBottom = m_CropData.m_bCaptionAtBottom;
    result.m_Data.m_fAspect = m_CropData.m_fAspect;
    result.m_bCancelled = false;
}

void CCropWindow::DrawText(QPainter &painter, const SCropData &data) const
{
    const QPaintDevice *device = painter.device();
    // A painter with no device, or a device with no area, draws nothing.
    if (!device || device->width() <= 0 || device->height() <= 0)
        return;
    _hlp::SRangedRect<int> whole;
    whole.SetRange(_hlp::SRange<int>(0, device->width()), _hlp::SRange<int>(0, device->height()));
    whole.Maximise();
    // The label lays the caption out over the whole device, so a saved crop gets the same layout
    // as the preview.
    m_pCropLabel->DrawText(painter, whole, data, false);
}

void CCropWindow::Update()
{
    int width = 0;
    int height = 0;
    // Without a main window the picture is null and width and height stay 0.
    const unsigned short *picture = g_pHDRMainWindow ? g_pHDRMainWindow->GetActualResultBuffer(&width, &height) : nullptr;
    // One unsigned int per view pixel, which the QImage below reads as 32-bit ARGB.
    unsigned int *view =
        m_ViewBuffer.Create(static_cast<unsigned int>(m_iMaxViewWidth) * static_cast<unsigned int>(m_iMaxViewHeight));
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    // No picture: the label keeps what it shows.
    if (MP_UI_previewCropView(m_iMaxViewWidth, m_iMaxViewHeight, view, width, height, picture, 0.0f, 0.0f, 1.0f, 1.0f,
                              &l, &t, &r, &b)
        == 0)
        return;
    // The first call reports where the picture lies in the view, in relative coordinates. The
    // label turns that into its frame and places the selection in it.
    _hlp::SRangedRectRel frame;
    frame.Set(l, t, r, b);
    m_pCropLabel->SetImageFrameRel(frame, m_CropData.m_fAspect);
    m_pCropLabel->Update();
    const _hlp::SRangedRectRel selection = m_pCropLabel->GetSelectionRel();
    // The second call renders only the selected part; any result but 1 keeps the old pixmap.
    if (MP_UI_previewCropView(m_iMaxViewWidth, m_iMaxViewHeight, view, width, height, picture, selection.Left(),
                              selection.Top(), selection.Right(), selection.Bottom(), nullptr, nullptr, nullptr,
                              nullptr)
        != 1)
        return;
    // The QImage wraps the buffer in place, with four bytes per pixel in each row, so the buffer
    // must stay as it is while the pixmap is built.
    QImage image(reinterpret_cast<uchar *>(view), m_iMaxViewWidth, m_iMaxViewHeight, m_iMaxViewWidth * 4,
                 QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    m_pCropLabel->setPixmap(creator.pixmap);
    // repaint draws at once instead of waiting for the event loop.
    repaint();
}

void CCropWindow::OnUpdate()
{
    Update();
}

void CCropWindow::OnAspectChanged(int iButtonId)
{
    // An id outside 0..ASPECT_PRESETS-1 gives a free aspect.
    m_CropData.m_fAspect = iButtonId >= 0 && iButtonId < ASPECT_PRESETS ? kAspectPresets[iButtonId] : -1.0f;
    // The selection starts again with the new aspect.
    m_pCropLabel->Reset();
    Update();
}

void CCropWindow::OnBackgroundChanged(bool bChecked)
{
    m_CropData.m_bCaptionBackground = bChecked;
    Update();
}

void CCropWindow::OnSubTitleChanged(QString strSubTitle)
{
    // Each edit of the text renders the preview again.
    m_CropData.m_strText = strSubTitle;
    Update();
}

void CCropWindow::OnSizeChanged(int iSizeId)
{
    m_CropData.m_iCaptionSize = iSizeId;
    Update();
}

void CCropWindow::OnPositionChanged(int iPositionId)
{
    // Any id other than 0 puts the caption at the top.
    m_CropData.m_bCaptionAtBottom = iPositionId == 0;
    Update();
}

void CCropWindow::OnResetClicked()
{
    Reset();
    Update();
}

void CCropWindow::OnSaveClicked()
{
    accept();
}

void CCropWindow::OnCancelClicked()
{
    reject();
}

void CCropWindow::showEvent(QShowEvent *event)
{
    // The preview is rendered before the base class shows the window, so the first frame already
    // holds the picture.
    Update();
    QDialog::showEvent(event);
}
