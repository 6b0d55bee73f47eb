/*
 * Runs a modal dialog in which clone stencils are placed on a copy of an RGB picture of 16-bit
 * values, and shows the result live. Show copies the picture into owned buffers, runs the dialog
 * and frees the buffers again. The stencils themselves live in the view's collection and remain
 * after the dialog closes. The view and the radar call back through IStencilPainterHost: GetPixmap
 * builds the corrected and the unmodified pixmap on demand, and the slots only set m_bOutOfDate so
 * that the next request rebuilds the corrected one. Each user action ends in Update, which
 * recomputes view and radar and then brings the side controls in line with zoom, selection and
 * mode.
 */
#include "gui/view/hdrstencilpainter.h"

#include "engine/MP_calc.h"
#include "engine/analysis/stencil.h"
#include "engine/imaging/zoom.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrradarlabel.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <climits>
#include <cstring>

namespace {

constexpr int kIconSide = 34;
constexpr int kCommandWidth = 106;
constexpr int kCommandHeight = 34;
constexpr int kRowSliderWidth = 158;
const char *const kSliderGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";
// How long the progress window stays after recalculating all stencils.
constexpr unsigned long kRecalcLingerMs = 250;
constexpr float kDisabledOpacity = 0.25f;

// Without a primary screen the rectangle is empty, which makes the view's size zero.
QRect defaultScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

template <typename Button>
Button *iconButton(QWidget *parent, int width, const char *icon, const QString &tooltip, bool checkable)
{
    // The button's parent owns it; when the theme has no icon of that name, the fallback is an
    // empty icon.
    auto *button = new Button(parent);
    button->setFixedSize(width, kIconSide);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), QIcon()));
    button->setToolTip(HDRToolTipText(tooltip));
    button->setCheckable(checkable);
    return button;
}

// A row of two widgets, the first aligned left and the second right.
QHBoxLayout *pairRow(QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout();
    _gui::AdjustLayout(row);
    row->addWidget(left, 0, Qt::AlignLeft);
    row->addWidget(right, 0, Qt::AlignRight);
    return row;
}

QVBoxLayout *groupLayout(QGroupBox *group)
{
    // Every group gets the same fixed width, so the right column lines up.
    group->setFixedWidth(CStencilPainter::GROUP_WIDTH);
    auto *layout = new QVBoxLayout(group);
    _gui::AdjustLayout(layout);
    return layout;
}

_gui::HDROpacitySlider *sizeSlider(QWidget *parent, int width, const QString &name, const QString &tooltip)
{
    auto *slider = new _gui::HDROpacitySlider(parent, name, QStringLiteral("-"), QStringLiteral("+"));
    slider->setFixedWidth(width);
    slider->SetStyleSheet(QLatin1String(kSliderGroove));
    // The slider's centre mark sits at the default stencil radius, in percent.
    slider->SetCenterValueF(SStencilData::RadiusRelToPercent(SStencilData::fRADIUS_REL_DEFAULT));
    slider->SetSmoothUpdate(true);
    slider->setToolTip(HDRToolTipText(tooltip));
    return slider;
}

} // namespace

CStencilPainter::CStencilPainter(QWidget *parent)
    : QDialog(parent)
{
    const QRect screen = defaultScreen();
    // The view takes a fixed fraction of the primary screen in each direction.
    m_iViewWidth = static_cast<int>(screen.width() * fWINDOW_SCALE);
    m_iViewHeight = static_cast<int>(screen.height() * fWINDOW_SCALE);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    setWindowTitle(tr("Stencil Painter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowOpacity(1.0);

    auto *layout = new QHBoxLayout(this);
    _gui::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *left = new QVBoxLayout();
    auto *right = new QVBoxLayout();
    _gui::AdjustLayout(left);
    _gui::AdjustLayout(right);
    layout->addLayout(left);
    layout->addLayout(right);

    // The dialog is both the view's parent and its host.
    m_pView = new CStencilLabel(this, this);
    m_pView->setFixedSize(m_iViewWidth, m_iViewHeight);
    left->addWidget(m_pView);
    connect(m_pView, &CStencilLabel::SigUpdate, this, &CStencilPainter::OnUpdate);
    // Direct connections run these slots inside the emit, so the view's following code and its
    // next SigUpdate already see the changed mode and the stale flag.
    connect(m_pView, &CStencilLabel::SigSetNewStencil, this, &CStencilPainter::OnSetNewStencil, Qt::DirectConnection);
    connect(m_pView, &CStencilLabel::SigToggleBestMatch, this, &CStencilPainter::OnToggleBestMatch);
    connect(m_pView, &CStencilLabel::SigCreatePixmap, this, &CStencilPainter::OnCreatePixmap, Qt::DirectConnection);

    right->addWidget(CreateRadarGroup());
    right->addWidget(CreateAllStencilsGroup());
    right->addSpacing(4);
    right->addWidget(CreateStencilGroup());
    right->addSpacerItem(new QSpacerItem(COLUMN_WIDTH, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    right->addWidget(CreateFinishGroup(), 0, Qt::AlignBottom);
    // Clear uses the view and the buttons, so it can only run after every group is built.
    Clear();
}

CStencilPainter::~CStencilPainter() = default;

QGroupBox *CStencilPainter::CreateRadarGroup()
{
    auto *group = new QGroupBox(this);
    QVBoxLayout *layout = groupLayout(group);
    m_pRadar = new CRadarLabel(group, this);
    // The radar is one column wide and keeps the view's aspect ratio: a 1200 by 800 view gives a
    // height of two thirds of COLUMN_WIDTH. The max guards against a zero view width.
    m_pRadar->setFixedSize(COLUMN_WIDTH, _hlp::MathRound(static_cast<float>(COLUMN_WIDTH) * m_iViewHeight
                                                         / static_cast<float>(std::max(m_iViewWidth, 1))));
    layout->addWidget(m_pRadar, 0, Qt::AlignHCenter);
    // Radar presses and wheel turns steer the view directly, without passing through the dialog.
    connect(m_pRadar, &CRadarLabel::SigSetZoomCenter, m_pView, &CStencilLabel::OnSetZoomCenter);
    connect(m_pRadar, &CRadarLabel::SigWheel, m_pView, &CStencilLabel::OnWheel);
    layout->addSpacing(_gui::AdjustHeight(20));

    m_pVariationButton = iconButton<QPushButton>(group, kIconSide, "StencilShowVariation",
                                                 tr("tooltip Stencil Window Show Variation"), true);
    m_pIntensitySlider = new HDRSlider(group, QString(), QStringLiteral("-"), QStringLiteral("+"), QString(), 0, 100,
                                       HDRSlider::AUTOMATIC_STEP, 1u, true, QLatin1String(kSliderGroove), false);
    m_pIntensitySlider->SetMidAreaVisible(false);
    m_pIntensitySlider->setFixedWidth(kRowSliderWidth);
    m_pIntensitySlider->SetCenterValueF(fDEFAULT_VARIATION_INTENSITY);
    m_pIntensitySlider->setToolTip(HDRToolTipText(tr("tooltip Stencil Window Variation Intensity")));
    layout->addLayout(pairRow(m_pVariationButton, m_pIntensitySlider));
    layout->addSpacing(_gui::AdjustHeight(4));

    m_pStencilsActiveButton = iconButton<QPushButton>(group, kCommandWidth, "StencilActive",
                                                      tr("tooltip Stencil Window Stencil Active"), true);
    m_pShowSourcesButton = iconButton<QPushButton>(group, kCommandWidth, "StencilShowSources",
                                                   tr("tooltip Stencil Window Show Sources"), true);
    layout->addLayout(pairRow(m_pStencilsActiveButton, m_pShowSourcesButton));

    connect(m_pVariationButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableVariation);
    connect(m_pIntensitySlider, &HDRSlider::valueUpdated, this, &CStencilPainter::OnVariationIntensityUpdated);
    connect(m_pStencilsActiveButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableStencils);
    connect(m_pShowSourcesButton, &QPushButton::toggled, this, &CStencilPainter::OnShowSources);
    return group;
}

QGroupBox *CStencilPainter::CreateAllStencilsGroup()
{
    auto *group = new QGroupBox(this);
    QVBoxLayout *layout = groupLayout(group);
    m_pRecalcAllButton = iconButton<QPushButton>(group, kCommandWidth, "StencilRecalcAll",
                                                 tr("tooltip Stencil Window Recalc All"), false);
    m_pDeleteAllButton = iconButton<QPushButton>(group, kCommandWidth, "StencilDeleteAll",
                                                 tr("tooltip Stencil Window Delete All"), false);
    layout->addLayout(pairRow(m_pRecalcAllButton, m_pDeleteAllButton));
    connect(m_pRecalcAllButton, &QPushButton::clicked, this, &CStencilPainter::OnRecalcAll);
    connect(m_pDeleteAllButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteAll);
    return group;
}

QGroupBox *CStencilPainter::CreateStencilGroup()
{
    m_pStencilGroup = new _gui::COpacityGroupBox(this);
    // UpdateConstrols replaces this title with one that carries the stencil count.
    m_pStencilGroup->setTitle(QStringLiteral("Placeholder"));
    QVBoxLayout *layout = groupLayout(m_pStencilGroup);
    m_pNewStencilButton = iconButton<_gui::COpacityPushButton>(m_pStencilGroup, kIconSide, "StencilNew",
                                                               tr("tooltip Stencil Window New Stencil"), true);
    m_pNewSizeSlider = sizeSlider(m_pStencilGroup, kRowSliderWidth, tr("Größe"),
                                  tr("tooltip Stencil Window New Stencil Size"));
    layout->addLayout(pairRow(m_pNewStencilButton, m_pNewSizeSlider));
    layout->addSpacing(_gui::AdjustHeight(40));
    m_pSizeSlider = sizeSlider(m_pStencilGroup, COLUMN_WIDTH, tr("Größe"), tr("tooltip Stencil Window Stencil Size"));
    layout->addWidget(m_pSizeSlider, 0, Qt::AlignHCenter);
    layout->addSpacing(_gui::AdjustHeight(20));
    m_pBestMatchButton = iconButton<_gui::COpacityPushButton>(m_pStencilGroup, kCommandWidth, "StencilBestMatch",
                                                              tr("tooltip Stencil Window Best Match"), false);
    m_pDeleteButton = iconButton<_gui::COpacityPushButton>(m_pStencilGroup, kCommandWidth, "StencilDelete",
                                                           tr("tooltip Stencil Window Delete"), false);
    layout->addLayout(pairRow(m_pBestMatchButton, m_pDeleteButton));

    connect(m_pNewStencilButton, &QPushButton::toggled, this, &CStencilPainter::OnNewStencil);
    connect(m_pNewSizeSlider, &_gui::HDROpacitySlider::SigValueUpdated, this, &CStencilPainter::OnNewSizeUpdated);
    // Moving the size slider resizes the stencil live; letting go runs the full stencil update in
    // OnSizeUpdateFinished.
    connect(m_pSizeSlider, &_gui::HDROpacitySlider::SigControlUpdated, this, &CStencilPainter::OnSizeUpdated);
    connect(m_pSizeSlider, &_gui::HDROpacitySlider::SigControlFinished, this, &CStencilPainter::OnSizeUpdateFinished);
    connect(m_pBestMatchButton, &QPushButton::clicked, this, &CStencilPainter::OnBestMatch);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteSelected);
    return m_pStencilGroup;
}

QGroupBox *CStencilPainter::CreateFinishGroup()
{
    auto *group = new QGroupBox(this);
    QVBoxLayout *layout = groupLayout(group);
    m_pFinishButton = new QPushButton(tr("Beenden"), group);
    m_pFinishButton->setFixedSize(COLUMN_WIDTH, kCommandHeight);
    m_pFinishButton->setToolTip(HDRToolTipText(tr("tooltip Stencil Window Finish")));
    layout->addWidget(m_pFinishButton, 0, Qt::AlignHCenter);
    connect(m_pFinishButton, &QPushButton::clicked, this, &CStencilPainter::OnFinish);
    return group;
}

// ---- opening, clearing, resources -----------------------------------------------------------

void CStencilPainter::Show(const unsigned short *picture, unsigned int width, unsigned int height)
{
    // A null or empty picture returns without showing anything.
    if (!picture || width == 0 || height == 0)
        return;
    if (!CreateResources(picture, width, height)) {
        // Whatever was allocated before the failure is released before the warning appears.
        FreeResources();
        HDRMessageBox box(this, QMessageBox::Warning, tr("Stencil Painter"),
                          tr("Nicht genug Arbeitsspeicher für das Korrekturfenster verfügbar."), QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    // The metric points at the owned copy, so the caller's buffer is not read after this.
    m_ImageMetric.Set(m_Picture, width, height);
    HDRDialogSeams::Exec(*this);
    // Only the buffers and pixmaps are released; the stencils in the view's collection stay for
    // GetStencilData and the other accessors.
    FreeResources();
}

bool CStencilPainter::CreateResources(const unsigned short *picture, unsigned int width, unsigned int height)
{
    FreeResources();
    const unsigned long long pixels = static_cast<unsigned long long>(width) * height;
    // Three values per pixel must fit in unsigned int: 40000 by 40000 gives 4.8 billion values and
    // is refused, while 20000 by 30000 gives 1.8 billion and passes.
    if (pixels * 3 > UINT_MAX)
        return false;
    const auto values = static_cast<unsigned int>(pixels * 3);
    // The work buffer holds as many RGB values as the copy; the display buffer holds one 32-bit
    // pixel per picture pixel.
    if (!m_Picture.Create(values) || !m_WorkBuffer.Create(values)
        || !m_DisplayBuffer.Create(static_cast<unsigned int>(pixels)))
        return false;
    std::memcpy(m_Picture, picture, static_cast<size_t>(values) * sizeof(unsigned short));
    // Creator 0 holds the corrected picture and creator 1 the unmodified one; GetPixmap builds
    // each the first time its pixmap is null.
    m_apPixmaps[0] = std::make_unique<HDRPixmapCreator>();
    m_apPixmaps[1] = std::make_unique<HDRPixmapCreator>();
    return true;
}

void CStencilPainter::FreeResources()
{
    m_ImageMetric.Reset();
    m_apPixmaps[0].reset();
    m_apPixmaps[1].reset();
    m_DisplayBuffer.Destroy();
    m_WorkBuffer.Destroy();
    m_Picture.Destroy();
}

void CStencilPainter::Clear()
{
    m_pView->Stencils().Clear();
    m_fVariationIntensity = fDEFAULT_VARIATION_INTENSITY;
    m_NewStencil.Reset();
    m_bVariation = false;
    m_bStencilsActive = true;
    m_bShowSources = false;
    // The blockers keep setChecked from calling the toggle slots, each of which would mark the
    // pixmap stale and run Update.
    for (const auto &[button, on] : {std::pair<QPushButton *, bool>{m_pVariationButton, m_bVariation},
                                     {m_pStencilsActiveButton, m_bStencilsActive},
                                     {m_pShowSourcesButton, m_bShowSources}}) {
        const QSignalBlocker block(button);
        button->setChecked(on);
    }
    Reset();
}

void CStencilPainter::Reset()
{
    m_pView->Reset();
    m_bOutOfDate = true;
    SetNewStencil(false);
}

void CStencilPainter::SetNewStencil(bool on)
{
    m_bNewStencil = on;
    // Blocked so that checking the button does not re-enter OnNewStencil, which would deselect and
    // update.
    const QSignalBlocker block(m_pNewStencilButton);
    m_pNewStencilButton->setChecked(on);
}

unsigned int CStencilPainter::GetNumStencils() const
{
    return m_pView->Stencils().GetNumStencils();
}

SStencilData CStencilPainter::GetStencilData(unsigned int i) const
{
    return m_pView->Stencils().GetStencilData(i);
}

void CStencilPainter::SetStencilData(unsigned int i, const SStencilData &data)
{
    m_pView->Stencils().SetStencilData(i, data);
}

const SStencilRawData &CStencilPainter::GetStencilRawData()
{
    return m_pView->Stencils().GetStencilRawData();
}

QRectF CStencilPainter::GetZoomRect() const
{
    return m_pView->GetZoomRect();
}

// ---- the pixmaps ------------------------------------------------------------------------------

QPixmap *CStencilPainter::GetPixmap(unsigned int index)
{
    // Both buffers, both creators and a valid metric are needed; without any of them null is
    // returned.
    if (index > 1 || !m_WorkBuffer.IsCreated() || !m_DisplayBuffer.IsCreated() || !m_apPixmaps[0]
        || !m_apPixmaps[1] || !m_ImageMetric.IsValid())
        return nullptr;
    // Whichever index is asked for, the corrected pixmap is rebuilt when stale and the unmodified
    // one when missing, so clearing the flag afterwards holds for either.
    if (m_bOutOfDate || m_apPixmaps[0]->pixmap.isNull())
        ComputePixmap(0);
    // The picture as it came does not change while the window is open.
    if (m_apPixmaps[1]->pixmap.isNull())
        ComputePixmap(1);
    m_bOutOfDate = false;
    return &m_apPixmaps[index]->pixmap;
}

void CStencilPainter::ComputePixmap(unsigned int index)
{
    const int w = static_cast<int>(m_ImageMetric.m_uWidth);
    const int h = static_cast<int>(m_ImageMetric.m_uHeight);
    const unsigned short *picture = m_ImageMetric.m_pusPixels;
    const unsigned short *shown = picture;
    if (index == 0) {
        // The corrected picture always starts again from the unmodified values, so stencils and
        // variation never build up across rebuilds.
        MP_UI_CopyRGB48(w, h, picture, m_WorkBuffer);
        if (m_bStencilsActive) {
            const SStencilRawData &raw = m_pView->Stencils().GetStencilRawData();
            // All stencils are applied in one call from the collection's flat arrays, with the
            // unmodified picture passed as well.
            MP_UI_StencilCopyAll(static_cast<int>(raw.m_uCount), raw.m_afDstX, raw.m_afDstY, raw.m_afRadius,
                                 raw.m_afSrcX, raw.m_afSrcY, w, h, m_WorkBuffer, picture);
        }
        // The variation of the corrected picture.
        if (m_bVariation)
            MP_UI_StencilCalcVariationToBuffer(w, h, m_WorkBuffer, m_WorkBuffer, m_fVariationIntensity);
        shown = m_WorkBuffer;
    }
    MP_UI_ConvertRGB48toARGB8888(w, h, shown, m_DisplayBuffer);
    // Every word is opaque: as RGB32 the words are copied, not converted.
    QImage image(static_cast<uchar *>(m_DisplayBuffer), w, h, w * 4, QImage::Format_RGB32);
    QPixmap &pixmap = m_apPixmaps[index]->pixmap;
    // On the first build, or when the size differs, the pixmap is created from the image.
    if (pixmap.size() != image.size()) {
        m_apPixmaps[index]->Create(&image);
        return;
    }
    // Drawn into the pixmap it has: a new one would take a fresh block of
    // the picture's size after every edit.
    QPainter painter(&pixmap);
    // Source mode replaces every pixel instead of blending with the previous picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

// ---- updating the window ----------------------------------------------------------------------

void CStencilPainter::Update()
{
    // The view goes first, so the radar and the controls see its current geometry and selection.
    m_pView->Update();
    m_pRadar->Update();
    UpdateConstrols();
}

void CStencilPainter::UpdateConstrols()
{
    const CStencilCollection &stencils = m_pView->Stencils();
    const unsigned int n = stencils.GetNumStencils();
    const bool editing = m_pView->IsStencilEditEnabled();
    const unsigned int selected = stencils.SelectedIdx();
    bool newStencil = false;
    bool newSize = false;
    bool size = false;
    bool bestMatch = false;
    // Without editing, every stencil control stays disabled and is faded below.
    if (editing) {
        // The new-stencil button needs a free slot.
        newStencil = n < MAX_STENCILS;
        // In new-stencil mode only the new-size slider is live.
        if (m_bNewStencil) {
            newSize = true;
        } else if (selected < MAX_STENCILS) {
            const SStencilData data = stencils.GetStencilData(selected);
            // Blocked so that setting the value does not fire SigControlUpdated and resize the
            // stencil once more.
            const QSignalBlocker block(m_pSizeSlider);
            m_pSizeSlider->SetValueF(SStencilData::RadiusRelToPercent(data.m_fRadius));
            size = true;
            // Best match is offered only for a stencil whose automatic-search flag is not yet set.
            bestMatch = !data.m_bBestMatch;
        }
    }
    m_pNewStencilButton->setEnabled(newStencil);
    m_pNewSizeSlider->SetEnabled(newSize);
    m_pSizeSlider->SetEnabled(size);
    m_pDeleteButton->setEnabled(size);
    m_pBestMatchButton->setEnabled(bestMatch);

    // The fading follows only the edit state, so while editing a disabled control such as Delete
    // without a selection still looks fully opaque.
    const float opacity = editing ? 1.0f : kDisabledOpacity;
    m_pStencilGroup->SetOpacity(opacity);
    m_pNewStencilButton->SetOpacity(opacity);
    m_pBestMatchButton->SetOpacity(opacity);
    m_pDeleteButton->SetOpacity(opacity);
    m_pNewSizeSlider->SetOpacity(opacity);
    m_pSizeSlider->SetOpacity(opacity);

    m_pIntensitySlider->SetEnabled(m_bVariation);
    m_pIntensitySlider->SetValueF(m_fVariationIntensity);
    // The title carries the stencil count and the slot limit.
    m_pStencilGroup->setTitle(tr("Korrektureinheiten") + QStringLiteral("  ")
                              + QString::asprintf("( %u/%u )", n, MAX_STENCILS));
    {
        const QSignalBlocker block(m_pNewSizeSlider);
        m_pNewSizeSlider->SetValueF(SStencilData::RadiusRelToPercent(m_NewStencil.m_fRadius));
    }
    m_pRecalcAllButton->setEnabled(n > 0);
    m_pDeleteAllButton->setEnabled(n > 0);
}

// ---- slots ------------------------------------------------------------------------------------

void CStencilPainter::OnUpdate()
{
    Update();
}

void CStencilPainter::OnSetNewStencil(bool bState)
{
    SetNewStencil(bState);
}

void CStencilPainter::OnToggleBestMatch()
{
    UpdateBestMatch(true);
    Update();
}

void CStencilPainter::OnCreatePixmap()
{
    // Only marks the corrected pixmap stale; the next GetPixmap, reached through the view's paint,
    // rebuilds it.
    m_bOutOfDate = true;
}

void CStencilPainter::OnEnableVariation(bool bState)
{
    m_bVariation = bState;
    m_bOutOfDate = true;
    Update();
}

void CStencilPainter::OnVariationIntensityUpdated()
{
    m_fVariationIntensity = _hlp::MathClamp(m_pIntensitySlider->GetValueF(), 0.0f, 1.0f);
    m_bOutOfDate = true;
    Update();
}

void CStencilPainter::OnEnableStencils(bool bState)
{
    m_bStencilsActive = bState;
    m_bOutOfDate = true;
    Update();
}

void CStencilPainter::OnShowSources(bool bState)
{
    m_bShowSources = bState;
    m_bOutOfDate = true;
    Update();
}

void CStencilPainter::OnRecalcAll()
{
    const unsigned int n = GetNumStencils();
    // Nothing is searched when there are no stencils, which also keeps the progress fraction from
    // dividing by zero.
    if (n > 0) {
        // Thumbnails of the presets wait until every stencil is searched.
        const HDRPresetTimerStopHelper pause;
        HDRProgressThread progress(1, 0u);
        HDRProgressThread::OpenCategory(RECALC_CATEGORY, false);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Neuberechnung"));
        const double start = MP_UI_GetActualTime();
        unsigned int done = 0;
        // Every slot is visited, empty ones included; only calls that return true advance the
        // count, and the bar shows done over n after each slot.
        for (unsigned int slot = 0; slot < MAX_STENCILS; ++slot) {
            if (m_pView->Stencils().UpdateStencilData(slot, false))
                ++done;
            HDRProgressThread::AddMessage(RECALC_CATEGORY, static_cast<float>(done) / static_cast<float>(n));
        }
        // The elapsed time of the search is logged.
        PL_Log("OnRecalcAll: %.4f ms", MP_UI_CalcTimeDifference(start));
        _hlp::CSleep::msleep(kRecalcLingerMs);
        progress.Quit();
    }
    Update();
}

void CStencilPainter::OnDeleteAll()
{
    HDRMessageBox box(this, QMessageBox::Question, tr("Alle Korrekturen löschen"),
                      tr("Sollen alle Korrekturen wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    HDRDialogSeams::Exec(box);
    // Any answer other than yes keeps the stencils.
    if (!box.YesClicked())
        return;
    m_pView->Stencils().Clear();
    m_bOutOfDate = true;
    Update();
}

void CStencilPainter::OnNewStencil(bool bState)
{
    // Entering the mode drops the selection, so UpdateConstrols switches from the selected
    // stencil's slider to the new-size slider.
    if (bState)
        m_pView->Stencils().Deselect();
    m_bNewStencil = bState;
    Update();
}

void CStencilPainter::OnNewSizeUpdated()
{
    // The new-stencil radius follows the slider, converted from percent to a relative radius.
    m_NewStencil.m_fRadius = SStencilData::PercentToRadiusRel(m_pNewSizeSlider->GetValueF());
    Update();
}

void CStencilPainter::OnSizeUpdated()
{
    // While the slider moves, only the stored data changes; the update with true runs once, on
    // release.
    UpdateSelectedSize(false);
    Update();
}

void CStencilPainter::OnSizeUpdateFinished()
{
    UpdateSelectedSize(true);
    Update();
}

void CStencilPainter::OnBestMatch()
{
    UpdateBestMatch(false);
    Update();
}

void CStencilPainter::OnDeleteSelected()
{
    m_pView->Stencils().DeleteSelected();
    Update();
}

void CStencilPainter::OnFinish()
{
    accept();
}

void CStencilPainter::UpdateSelectedSize(bool finish)
{
    CStencilCollection &stencils = m_pView->Stencils();
    const unsigned int selected = stencils.SelectedIdx();
    if (selected >= MAX_STENCILS)
        return;
    SStencilData data = stencils.GetStencilData(selected);
    data.m_fRadius = SStencilData::PercentToRadiusRel(m_pSizeSlider->GetValueF());
    // Resizing always sets the automatic-search flag.
    data.m_bBestMatch = true;
    stencils.SetStencilData(selected, data);
    if (finish)
        stencils.UpdateStencilData(selected, true);
}

void CStencilPainter::UpdateBestMatch(bool toggle)
{
    CStencilCollection &stencils = m_pView->Stencils();
    const unsigned int selected = stencils.SelectedIdx();
    if (selected >= MAX_STENCILS)
        return;
    SStencilData data = stencils.GetStencilData(selected);
    // A toggle from the view's double click flips the flag; the button only ever sets it.
    data.m_bBestMatch = toggle ? !data.m_bBestMatch : true;
    stencils.SetStencilData(selected, data);
    // The stencil's data is updated only when the flag ends up set; clearing the flag leaves the
    // stencil as it is.
    if (data.m_bBestMatch)
        stencils.UpdateStencilData(selected, false);
}

// ---- the mouse over the window ------------------------------------------------------------

void CStencilPainter::enterEvent(QEnterEvent *event)
{
    m_bMouseInside = true;
    Update();
    QDialog::enterEvent(event);
}

void CStencilPainter::leaveEvent(QEvent *event)
{
    // Leaving into a child widget keeps the stencils drawn.
    if (!geometry().contains(QCursor::pos())) {
        // The top-level dialog's geometry() and QCursor::pos() are both in screen coordinates;
        // only a pointer outside the dialog hides the stencils.
        m_bMouseInside = false;
        Update();
    }
    QDialog::leaveEvent(event);
}

void CStencilPainter::showEvent(QShowEvent *event)
{
    // Every showing starts at zoom 1, with the corrected pixmap stale and new-stencil mode off;
    // the stencils from before remain.
    Reset();
    Update();
    // The finish button takes the focus, so keyboard input goes there first.
    m_pFinishButton->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
