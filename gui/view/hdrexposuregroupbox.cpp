/*
 * Shows one exposure of the series as a checkable group box and turns each user action on it into
 * a signal that carries that exposure. The constructor builds three rows and a spacer: the
 * thumbnails, the master mark with the delete button, and the sliders. It leaves the box
 * uncheckable and disabled. SetExposure then fills or empties the box and decides which controls
 * are visible and enabled. The slots return early while no exposure is set, clear the main
 * window's selection where a click changes it, and emit; m_pExposure is the state they all share.
 */
#include "gui/view/hdrexposuregroupbox.h"

#include "gui/base/hdrslider.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/view/hdrexposurelabel.h"
#include "model/exposure.h"
#include "model/exposureseries.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes are in pixels; the exposure-value step is passed to the slider that spans -100..100.
constexpr int MAXIMUM_WIDTH = 260;
constexpr int DELETE_BUTTON_SIZE = 18;
constexpr int SPACER_HEIGHT = 80;
constexpr int EXPOSURE_VALUE_STEP = 10;

QString ToolTip(const char *key)
{
    // Translates the key in this class's translation context, then wraps it as tool-tip text.
    return HDRToolTipText(HDRExposureGroupBox::tr(key));
}

} // namespace

HDRExposureGroupBox::HDRExposureGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    setMaximumWidth(MAXIMUM_WIDTH);
    // activateClicked receives the new check state; until SetExposure makes the box checkable
    // there is no check to click.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(5);
    CreateThumbnailRow(layout);
    CreateMasterRow(layout);
    CreateSliders(layout);
    // The spacer keeps 80 pixels of empty room until the first full SetExposure hides it.
    m_pSpacer = new QWidget(this);
    m_pSpacer->setFixedHeight(SPACER_HEIGHT);
    m_pSpacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    layout->addWidget(m_pSpacer);

    // Until SetExposure hands it an exposure, the box has no check and ignores input.
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
    adjustSize();
}

HDRExposureGroupBox::~HDRExposureGroupBox() = default;

void HDRExposureGroupBox::CreateThumbnailRow(QLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(2);
    m_pPictureLabel = new HDRExposureLabel(this);
    m_pPictureLabel->setToolTip(ToolTip("tooltip Belichtungsreihenbild"));
    m_pWeightLabel = new HDRExposureLabel(this);
    m_pWeightLabel->setToolTip(ToolTip("tooltip Gewichtungsbild"));
    // Both thumbnails share labelClicked, which tells them apart by the sender.
    for (HDRExposureLabel *label : {m_pPictureLabel, m_pWeightLabel}) {
        row->addWidget(label);
        connect(label, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    }
    // The cast relies on the caller passing a box layout, as the constructor does with its
    // QVBoxLayout.
    static_cast<QBoxLayout *>(layout)->addLayout(row);
}

void HDRExposureGroupBox::CreateMasterRow(QLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_pMasterLabel = new QLabel(tr("Master"), this);
    m_pMasterLabel->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(
        QStringLiteral("font-weight: bold; color: #STYLE_TEXTCOLOR+2;")));
    // The master mark and the synthetic check start hidden; SetExposure shows the mark only for
    // the master picture.
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox = new QCheckBox(tr("Synthetisch"), this);
    m_pSyntheticCheckBox->setToolTip(ToolTip("tooltip Synthetisch checkbox"));
    m_pSyntheticCheckBox->hide();
    m_pDeleteButton = new QToolButton(this);
    m_pDeleteButton->setIcon(QIcon::fromTheme(QStringLiteral("ExposureDelete"), QIcon()));
    m_pDeleteButton->setMaximumSize(DELETE_BUTTON_SIZE, DELETE_BUTTON_SIZE);
    m_pDeleteButton->setToolTip(HDRToolTipText(tr("Bild entfernen")));
    connect(m_pDeleteButton, &QToolButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    row->addWidget(m_pMasterLabel);
    row->addWidget(m_pSyntheticCheckBox);
    row->addStretch();
    row->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    static_cast<QBoxLayout *>(layout)->addLayout(row);
}

void HDRExposureGroupBox::CreateSliders(QLayout *layout)
{
    // The weight slider runs 0..100 percent around a centre of 50, and each change reaches
    // sliderWeightValueChanged.
    m_pWeightSlider = new HDRSlider(this, tr("Globales Gewicht"), tr("schwach"), tr("stark"), tr("%"), 0, 100,
                                    HDRSlider::AUTOMATIC_STEP, 1, false,
                                    QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pWeightSlider->SetCenterValueInt(50);
    m_pWeightSlider->setToolTip(ToolTip("tooltip Global weight slider"));
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    layout->addWidget(m_pWeightSlider);

    // The exposure-value slider spans -100..100 in steps of 10, centred at 0.
    m_pExposureValueSlider = new HDRSlider(this, tr("Belichtungswert"), tr("dunkel"), tr("hell"), tr("%"), -100,
                                           100, EXPOSURE_VALUE_STEP, 1, false,
                                           QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), false);
    m_pExposureValueSlider->SetCenterValueInt(0);
    m_pExposureValueSlider->setToolTip(ToolTip("tooltip EV slider"));
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);
    layout->addWidget(m_pExposureValueSlider);
}

void HDRExposureGroupBox::RenderThumbnails()
{
    // Each thumbnail is drawn at its label's current size; m_pExposure must be non-null, which
    // both callers ensure before calling.
    m_pPictureLabel->setPixmap(m_pExposure->CreatePixmap(m_pPictureLabel->width(), m_pPictureLabel->height()));
    m_pWeightLabel->setPixmap(
        m_pExposure->CreatePixmapFromWeightmap(m_pWeightLabel->width(), m_pWeightLabel->height()));
}

void HDRExposureGroupBox::SetControlsEnabled(bool enabled)
{
    m_pDeleteButton->setEnabled(enabled);
    m_pWeightSlider->setEnabled(enabled);
    m_pExposureValueSlider->setEnabled(enabled);
}

void HDRExposureGroupBox::SetExposure(CExposure *exposure, bool thumbnailsOnly)
{
    // With thumbnailsOnly only the pictures are redrawn, and a null exposure changes nothing, not
    // even the stored pointer.
    if (thumbnailsOnly) {
        if (exposure) {
            m_pExposure = exposure;
            RenderThumbnails();
        }
        return;
    }
    // A full set first restores the default visibility, so a box reused for another exposure
    // starts from the same state.
    m_pMasterLabel->show();
    m_pSyntheticCheckBox->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_pDeleteButton, m_pPictureLabel, m_pWeightLabel,
                                                        m_pWeightSlider, m_pExposureValueSlider})
        w->show();
    m_pExposure = exposure;
    if (exposure) {
        show();
        setCheckable(true);
        // The check mirrors the exposure's active flag, and the delete button, sliders and
        // thumbnails are enabled only while it is checked.
        setChecked(exposure->m_bActive);
        setEnabled(true);
        setTitle(exposure->m_strFileName);
        m_pMasterLabel->setVisible(exposure->m_bMaster);
        // The master picture shows its mark in place of the delete button, so it cannot be removed
        // from here.
        m_pDeleteButton->setVisible(!exposure->m_bMaster);
        SetControlsEnabled(isChecked());
        m_pPictureLabel->setEnabled(isChecked());
        m_pWeightLabel->setEnabled(isChecked());
        RenderThumbnails();
        m_pWeightSlider->SetValueF(exposure->m_fGlobalWeight);
        m_pExposureValueSlider->SetValueF(exposure->m_fExposureValue);
    } else {
        // Without an exposure the box is hidden, uncheckable and emptied, with both sliders
        // enabled and set to 0.5.
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pPictureLabel->clear();
        m_pWeightLabel->clear();
        m_pWeightSlider->setEnabled(true);
        m_pExposureValueSlider->setEnabled(true);
        m_pWeightSlider->SetValueF(0.5f);
        m_pExposureValueSlider->SetValueF(0.5f);
    }
    // Every full set hides the spacer, with or without an exposure.
    m_pSpacer->hide();
}

void HDRExposureGroupBox::SetLabelHighlights(bool picture, bool weightMap)
{
    // Each label ignores this while its m_bHighlightable is false.
    m_pPictureLabel->SetChecked(picture);
    m_pWeightLabel->SetChecked(weightMap);
}

void HDRExposureGroupBox::ClearMainWindowSelection()
{
    // Without a main window nothing is cleared.
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->ClearAllSelectedExposureDockStates();
}

void HDRExposureGroupBox::activateClicked(bool checked)
{
    if (!m_pExposure)
        return;
    // The merge needs one active picture: the last one stays on.
    if (!checked && g_pExposureSeries && g_pExposureSeries->GetNumActive() == 1) {
        // The check is restored with the box's own signals blocked, so undoing the click emits
        // nothing and the exposure stays active.
        const QSignalBlocker block(this);
        setChecked(true);
        return;
    }
    // Otherwise the new state goes out, and the delete button and both sliders follow it.
    emit activateExposure(m_pExposure, checked);
    SetControlsEnabled(checked);
}

void HDRExposureGroupBox::deleteClicked()
{
    if (!m_pExposure)
        return;
    // The main window's selection is cleared before the deletion is announced.
    ClearMainWindowSelection();
    emit deleteExposure(m_pExposure);
}

void HDRExposureGroupBox::labelClicked()
{
    // sender() is the label whose clicked signal called this slot; for any other caller the cast
    // yields null and the slot returns.
    auto *label = qobject_cast<HDRExposureLabel *>(sender());
    if (!m_pExposure || !label)
        return;
    ClearMainWindowSelection();
    // The label announces the click before it changes: its new state is the opposite.
    m_bSelected = !label->m_bChecked;
    // The picture thumbnail asks for the colour view, the weight thumbnail for the weight map.
    if (label == m_pPictureLabel)
        emit displayExposureColour(m_pExposure);
    else
        emit displayExposureWeightmap(m_pExposure);
}

void HDRExposureGroupBox::sliderWeightValueChanged()
{
    // Slider changes made while no exposure is set are dropped.
    if (m_pExposure)
        emit globalWeightChanged(m_pExposure, m_pWeightSlider->GetValueF());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged()
{
    // Only a signal from the exposure-value slider itself passes this check.
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->GetValueF());
}
