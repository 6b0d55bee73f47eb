// Options window: the calculation page. It is built with its controls and
// their defaults but never shown; of its settings only the tone-mapping
// iterations reach the engine, through their slider's handler.
#include "gui/main/hdroptionswindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"
#include "engine/imaging/stats.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrpixmapcreator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Width of the whole calculation page in pixels.
constexpr int PAGE_WIDTH = 798;
// Every slider made by PageSlider gets this fixed width.
constexpr int SLIDER_WIDTH = 320;
// Side of the square sample labels. The exposure-curve sample keeps this width but is only 51
// pixels high.
constexpr int SAMPLE_SIZE = 101;
constexpr int NAME_WIDTH = 160;
constexpr int LIST_WIDTH = 150;
// Highest iteration count on the tone-mapping slider. TM3dChanged multiplies the slider's value by
// this count to get the iterations it sends to the engine.
constexpr int TM3D_STEPS = 20;
// The %1 placeholders take SAMPLE_GREY, giving rgb(46,46,46). The #STYLE_BORDERCOLOR code is
// resolved later by the style-sheet engine.
const char *const SAMPLE_STYLE = "border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; "
                                 "background: rgb(%1,%1,%1);";
constexpr int SAMPLE_GREY = 46;
const char *const SEPARATOR_STYLE = "border: 1px solid #STYLE_BORDERCOLOR+3;";
const char *const QUALITY_GROOVE = "stop:0 #3f3f3f, stop:1 #bfbfbf";

// An HDR slider of the page: grating 1, live update, mid area not centred.
HDRSlider *PageSlider(QWidget *parent, const QString &name, const QString &left, const QString &right,
                      const QString &unit, int minimum, int maximum, int step, const char *groove,
                      const QString &toolTip)
{
    // The slider is created with the given parent, so that parent's widget tree owns it.
    auto *slider = new HDRSlider(parent, name, left, right, unit, minimum, maximum, step, 1, true,
                                 QLatin1String(groove), false);
    slider->setFixedWidth(SLIDER_WIDTH);
    // Tooltip texts are passed through HDRToolTipText before they are set, as they are for every
    // control on this page.
    slider->setToolTip(HDRToolTipText(toolTip));
    return slider;
}

// A combo box of the fixed list width, with a formatted tooltip and no items yet.
QComboBox *PageList(QWidget *parent, const QString &toolTip)
{
    auto *list = new QComboBox(parent);
    list->setFixedWidth(LIST_WIDTH);
    list->setToolTip(HDRToolTipText(toolTip));
    return list;
}

// Name labels share one fixed width, so the controls next to them line up in a column.
QLabel *NameLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(NAME_WIDTH);
    return label;
}

} // namespace

void HDROptionsWindow::createCalcPage()
{
    // The page is built without a parent and is not added anywhere in this code.
    m_pCalcPage = new QWidget();
    m_pCalcPage->setObjectName(QStringLiteral("properties_calc"));
    m_pCalcPage->setFixedWidth(PAGE_WIDTH);
    auto *layout = new QVBoxLayout(m_pCalcPage);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(20);
    // The four groups are built in this order and stacked top to bottom with 20 pixels between
    // them.
    for (QGroupBox *group : {createQualityGroup(m_pCalcPage), createHDRGroup(m_pCalcPage),
                             createToneMappingGroup(m_pCalcPage), createLuminanceGroup(m_pCalcPage)}) {
        layout->addWidget(group);
        // Each group is hidden right after it is added. Its controls still exist, so the handlers
        // and defaultCalculation can read and set them.
        group->hide();
    }
}

QLabel *HDROptionsWindow::createSampleLabel(QWidget *parent, int width, int height, const char *toolTipKey)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    // Two steps fill the style: arg puts 46 into all three colour channels, then
    // ReplaceStyleSheetCodes resolves the border colour code.
    label->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(
        QString::fromLatin1(SAMPLE_STYLE).arg(SAMPLE_GREY)));
    // A null key leaves the label without a tooltip. Otherwise the key is translated and then
    // formatted.
    if (toolTipKey)
        label->setToolTip(HDRToolTipText(tr(toolTipKey)));
    return label;
}

void HDROptionsWindow::ShowArgb(QLabel *label, const uint32_t *argb, int width, int height)
{
    // QImage wraps the caller's buffer without copying it, so the buffer must stay alive for this
    // call. The stride is width * 4 because each pixel is one 32-bit ARGB value.
    QImage image(reinterpret_cast<const uchar *>(argb), width, height, width * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    label->setPixmap(creator.pixmap);
}

QGroupBox *HDROptionsWindow::createQualityGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Qualität"), page);
    auto *layout = new QVBoxLayout(group);
    auto *warning = new QLabel(tr("Warnung CalcOptions"), group);
    warning->setAlignment(Qt::AlignLeft);
    layout->addWidget(warning);
    // A 10x6 label holding a single space serves as a small vertical gap under the warning.
    auto *gap = new QLabel(QStringLiteral(" "), group);
    gap->setFixedSize(10, 6);
    layout->addWidget(gap);

    auto *row = new QHBoxLayout();
    auto *sliders = new QVBoxLayout();
    // Quality runs from 1 to 200 percent with 100 as its centre; the superquadric slider runs from
    // 1 to 100 with 50 as its centre.
    m_pQualitySlider = PageSlider(group, tr("Berechnungsqualität"), tr("minimal"), tr("maximal"),
                                  QStringLiteral("%"), 1, 200, HDRSlider::AUTOMATIC_STEP, QUALITY_GROOVE,
                                  tr("m_pQualitySlider"));
    m_pQualitySlider->SetCenterValueInt(100);
    m_pSuperquadricSlider = PageSlider(group, tr("Superquadrik"), tr("klein"), tr("groß"), QStringLiteral("%"), 1,
                                       100, HDRSlider::AUTOMATIC_STEP, QUALITY_GROOVE, tr("m_pSuperquadricSlider"));
    m_pSuperquadricSlider->SetCenterValueInt(50);
    sliders->addWidget(m_pQualitySlider);
    sliders->addWidget(m_pSuperquadricSlider);
    row->addLayout(sliders);
    m_pQualityLabel = createSampleLabel(group, SAMPLE_SIZE, SAMPLE_SIZE, "m_pQualityLabel");
    // qualityChanged paints an image smaller than the label. Unscaled and centred, the kernel is
    // shown at its real size instead of being stretched.
    m_pQualityLabel->setScaledContents(false);
    row->addWidget(m_pQualityLabel);
    row->addStretch(1);
    layout->addLayout(row);
    // Both sliders feed one handler, because the sample depends on both values.
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);

    auto *rates = new QHBoxLayout();
    auto *rateName = new QLabel(tr("Abtastrate"), group);
    rateName->setFixedSize(NAME_WIDTH, 18);
    rateName->setAlignment(Qt::AlignTop);
    rates->addWidget(rateName);
    rates->setSpacing(13);
    // QT_TR_NOOP only marks the texts for translation tools; tr() translates them when each button
    // is created.
    static const char *const names[] = {QT_TR_NOOP("niedrig"), QT_TR_NOOP("normal"), QT_TR_NOOP("hoch"),
                                        QT_TR_NOOP("ultra")};
    for (size_t i = 0; i < m_pSampleRateButtons.size(); ++i) {
        auto *button = new QPushButton(tr(names[i]), group);
        // The buttons are checkable but are not in a button group. sampleRateClicked keeps exactly
        // one of them checked.
        button->setCheckable(true);
        button->setFixedSize(181, 18);
        // All four buttons show the same tooltip key.
        button->setToolTip(HDRToolTipText(tr("Tooltip Abtastrate low")));
        connect(button, &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
        rates->addWidget(button);
        m_pSampleRateButtons[i] = button;
    }
    layout->addLayout(rates);
    return group;
}

QGroupBox *HDROptionsWindow::createHDRGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("HDR Optionen"), page);
    auto *layout = new QVBoxLayout(group);
    auto *row = new QHBoxLayout();
    row->addWidget(NameLabel(tr("Glättungsmodus"), group));
    m_pBlurModeComboBox = PageList(group, tr("m_pBlurModeComboBox"));
    static const char *const modes[] = {QT_TR_NOOP("Linear"), QT_TR_NOOP("Bilinear"), QT_TR_NOOP("Trilinear"),
                                        QT_TR_NOOP("Quadlinear")};
    // Each blur mode stores its own index, 0 to 3, as item data.
    for (int i = 0; i < 4; ++i)
        m_pBlurModeComboBox->addItem(tr(modes[i]), i);
    connect(m_pBlurModeComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pBlurModeComboBox);
    row->addStretch(1);
    layout->addLayout(row);

    layout->addSpacing(5);
    // A styled one-pixel-high widget serves as the horizontal separator line.
    auto *separator = new QWidget(group);
    separator->setFixedHeight(1);
    separator->setStyleSheet(
        CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QString::fromLatin1(SEPARATOR_STYLE)));
    layout->addWidget(separator);
    layout->addSpacing(5);

    auto *curve = new QHBoxLayout();
    // The exposure curve runs from -100 to 100 percent with 0 as its centre.
    m_pOptimizeSlider = PageSlider(group, tr("Belichtungskurve"), tr("dunkel"), tr("hell"), QStringLiteral("%"),
                                   -100, 100, HDRSlider::AUTOMATIC_STEP, "stop:0 #0f0f0f, stop:1 #efefef",
                                   tr("m_pOptimizeSlider"));
    m_pOptimizeSlider->SetCenterValueInt(0);
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);
    curve->addWidget(m_pOptimizeSlider);
    m_pOptimizeLabel = createSampleLabel(group, SAMPLE_SIZE, 51, "m_pOptimizeLabel");
    curve->addWidget(m_pOptimizeLabel);
    curve->addStretch(1);
    layout->addLayout(curve);
    return group;
}

QGroupBox *HDROptionsWindow::createToneMappingGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Tonemapping Optionen"), page);
    auto *layout = new QHBoxLayout(group);
    // The iteration slider has whole steps from 0 to TM3D_STEPS, a blank unit and 2 as its centre.
    m_pTM3dRSlider = PageSlider(group, tr("Iterationen"), tr("keine"), tr("maximal"), QStringLiteral(" "), 0,
                                TM3D_STEPS, 1, "stop:0 #1f1f1f, stop:1 #dfdfdf", tr("Tooltip Options m_pTM3dRSlider"));
    m_pTM3dRSlider->SetCenterValueInt(2);
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);
    layout->addWidget(m_pTM3dRSlider);
    layout->addStretch(1);
    return group;
}

QGroupBox *HDROptionsWindow::createLuminanceGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Luminanzkonvertierung"), page);
    auto *layout = new QVBoxLayout(group);
    auto *presets = new QHBoxLayout();
    presets->addWidget(NameLabel(tr("Voreinstellungen"), group));
    m_pLuminancePresetsComboBox = PageList(group, tr("m_pLuminancePresetsComboBox"));
    // The item data is a type code for MP_UI_GetLuminanzConvFromType, not the list position.
    // "Benutzer" carries -1 and sits at index 0, and HDTV at index 3 carries 2.
    m_pLuminancePresetsComboBox->addItem(tr("Benutzer"), -1);
    m_pLuminancePresetsComboBox->addItem(tr("Linear"), 1);
    m_pLuminancePresetsComboBox->addItem(tr("SDTV"), 3);
    m_pLuminancePresetsComboBox->addItem(tr("HDTV"), 2);
    connect(m_pLuminancePresetsComboBox, &QComboBox::currentIndexChanged, this,
            &HDROptionsWindow::luminancePresetSelected);
    presets->addWidget(m_pLuminancePresetsComboBox);
    presets->addStretch(1);
    layout->addLayout(presets);

    auto *row = new QHBoxLayout();
    auto *sliders = new QVBoxLayout();
    // Builds one weight slider, 0 to 100 percent with 50 as its centre, and appends it to the
    // slider column.
    const auto weight = [group, sliders](const QString &name, const char *groove, const QString &tip) {
        HDRSlider *slider = PageSlider(group, name, QString(), QString(), QStringLiteral("%"), 0, 100,
                                       HDRSlider::AUTOMATIC_STEP, groove, tip);
        slider->SetCenterValueInt(50);
        sliders->addWidget(slider);
        return slider;
    };
    m_pLuminanceRSlider = weight(tr("Rot"), "stop:0 #080000, stop:1 #f80000", tr("m_pLuminanceRSlider"));
    m_pLuminanceGSlider = weight(tr("Grün"), "stop:0 #000800, stop:1 #00f800", tr("m_pLuminanceGSlider"));
    m_pLuminanceBSlider = weight(tr("Blau"), "stop:0 #000008, stop:1 #0000f8", tr("m_pLuminanceBSlider"));
    for (HDRSlider *slider : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider})
        connect(slider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
    row->addLayout(sliders);

    m_pLuminanceColorLabel = createSampleLabel(group, SAMPLE_SIZE, SAMPLE_SIZE, "m_pLuminanceColorLabel");
    row->addWidget(m_pLuminanceColorLabel);
    auto *arrow = new QLabel(group);
    arrow->setFixedSize(34, SAMPLE_SIZE);
    // A theme arrow pixmap of 32x16 sits between the colour disc and its greyscale version.
    arrow->setPixmap(QIcon::fromTheme(QStringLiteral("PfeilRechts")).pixmap(32, 16));
    row->addWidget(arrow);
    m_pLuminanceGrayLabel = createSampleLabel(group, SAMPLE_SIZE, SAMPLE_SIZE, "m_pLuminanceGrayLabel");
    row->addWidget(m_pLuminanceGrayLabel);
    row->addStretch(1);
    layout->addLayout(row);
    return group;
}

// ---- handlers ---------------------------------------------------------------------------

void HDROptionsWindow::qualityChanged()
{
    // The quality value sets the sample's size: a value of 1.0 gives scale 0.95, a 95-pixel square
    // in the 101-pixel label; 0 gives 0.4, a 40-pixel square.
    const float scale = m_pQualitySlider->GetValueF() * 0.55f + 0.4f;
    // A superquadric value of 0.5 gives exponent 3.5; a value of 1 gives 0, and 0 gives 7.
    const float exponent = (1.0f - m_pSuperquadricSlider->GetValueF()) * 7.0f;
    const int labelWidth = m_pQualityLabel->width();
    const int labelHeight = m_pQualityLabel->height();
    // The sample is never smaller than 5 pixels nor larger than the label.
    const int width = std::clamp(static_cast<int>(static_cast<float>(labelWidth) * scale), 5, labelWidth);
    const int height = std::clamp(static_cast<int>(static_cast<float>(labelHeight) * scale), 5, labelHeight);
    // Rows have no padding, so the width is also passed as the row stride.
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    MP_UI_argb_paintSuperquadricKernel(argb.data(), width, height, width, exponent);
    ShowArgb(m_pQualityLabel, argb.data(), width, height);
    anythingChanged();
}

void HDROptionsWindow::sampleRateClicked()
{
    // A click toggles the checkable button before this runs; setChecked then re-checks it.
    // Clicking the checked button therefore keeps it checked and leaves the other three unchecked.
    for (QPushButton *button : m_pSampleRateButtons)
        button->setChecked(button == sender());
    anythingChanged();
}

void HDROptionsWindow::optimizeChanged()
{
    // A value of 0 gives exponent 4.0, 0.5 gives 2.125, and 1 gives 0.25.
    const float exponent = (1.0f - m_pOptimizeSlider->GetValueF()) * 3.75f + 0.25f;
    const int width = m_pOptimizeLabel->width();
    const int height = m_pOptimizeLabel->height();
    // Unlike the quality sample, this curve fills the whole label.
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    MP_UI_argb_paintOptimizeLatitudeExponent(argb.data(), width, height, width, exponent);
    ShowArgb(m_pOptimizeLabel, argb.data(), width, height);
    anythingChanged();
}

void HDROptionsWindow::TM3dChanged()
{
    // The product is truncated to a whole count. A value of 0.1 gives 2 iterations, and 0.149
    // gives 2.98, which also becomes 2.
    MP_UI_SetTM3dIterations(static_cast<int>(m_pTM3dRSlider->GetValueF() * static_cast<float>(TM3D_STEPS)));
    anythingChanged();
}

void HDROptionsWindow::luminancePresetSelected()
{
    const int index = m_pLuminancePresetsComboBox->currentIndex();
    // Index 0 ("Benutzer") and -1 (no selection) leave the weights as they are.
    if (index <= 0)
        return;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    // The item's type code, not its index, selects the engine's weights.
    MP_UI_GetLuminanzConvFromType(m_pLuminancePresetsComboBox->itemData(index).toInt(), &red, &green, &blue);
    m_pLuminanceRSlider->SetValueFloat(red);
    m_pLuminanceGSlider->SetValueFloat(green);
    m_pLuminanceBSlider->SetValueFloat(blue);
    // The greyscale sample is repainted explicitly once the three weights are set.
    luminanceUpdated();
}

void HDROptionsWindow::luminanceSliderUpdated()
{
    // The three weights keep a sum of 1: the other two share what the moved one leaves.
    m_pLuminancePresetsComboBox->setCurrentIndex(0);
    // Without a slider as sender, for example on a direct call, only the preset reset above takes
    // effect.
    auto *moved = qobject_cast<HDRSlider *>(sender());
    if (!moved)
        return;
    std::vector<HDRSlider *> others;
    for (HDRSlider *slider : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider})
        if (slider != moved)
            others.push_back(slider);
    // Returns when the sender is not one of the three weight sliders.
    if (others.size() != 2)
        return;
    const float o1 = others[0]->GetValueFloat();
    const float o2 = others[1]->GetValueFloat();
    const float sum = o1 + o2;
    // The other two keep their ratio. With G at 0.3 and B at 0.1, moving R to 0.5 leaves 0.5 to
    // share 3:1, so G becomes 0.375 and B 0.125. When both are nearly zero, they split the rest
    // evenly.
    const float share1 = sum > 0.01f ? o1 / sum : 0.5f;
    const float share2 = sum > 0.01f ? o2 / sum : 0.5f;
    const float rest = 1.0f - moved->GetValueFloat();
    others[0]->SetValueFloat(rest * share1);
    others[1]->SetValueFloat(rest * share2);
    // The two values are read back as the sliders now hold them. Any rounding in them is taken up
    // by the moved slider, so the sum stays 1.
    moved->SetValueFloat(1.0f - (others[0]->GetValueFloat() + others[1]->GetValueFloat()));
    luminanceUpdated();
}

void HDROptionsWindow::luminanceUpdated()
{
    const int width = m_pLuminanceColorLabel->width();
    const int height = m_pLuminanceColorLabel->height();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The disc is painted on the first call, while the cache is still empty, and again only when
    // the label's pixel count changes.
    if (m_ColorDisc.size() != pixels) {
        m_ColorDisc.assign(pixels, 0);
        MP_UI_argb_paintColorCircle(m_ColorDisc.data(), width, height, width);
        ShowArgb(m_pLuminanceColorLabel, m_ColorDisc.data(), width, height);
    }
    // The greyscale disc is repainted on every call with the current weights.
    std::vector<uint32_t> grey(pixels);
    MP_UI_argb_paintColorCircleGreyscale(grey.data(), width, height, width, m_pLuminanceRSlider->GetValueFloat(),
                                         m_pLuminanceGSlider->GetValueFloat(), m_pLuminanceBSlider->GetValueFloat());
    ShowArgb(m_pLuminanceGrayLabel, grey.data(), width, height);
    anythingChanged();
}

void HDROptionsWindow::defaultCalculation()
{
    // The sliders are centred before qualityChanged, so the repainted sample matches the centre
    // values.
    m_pQualitySlider->SetToCenterValue();
    m_pSuperquadricSlider->SetToCenterValue();
    // Only index 1, "normal", is left checked.
    for (size_t i = 0; i < m_pSampleRateButtons.size(); ++i)
        m_pSampleRateButtons[i]->setChecked(i == 1);
    qualityChanged();
    // Index 1 is "Bilinear". A change of index also runs anythingChanged through the signal.
    m_pBlurModeComboBox->setCurrentIndex(1);
    m_pOptimizeSlider->SetToCenterValue();
    optimizeChanged();
    // Set in code: the slider announces nothing, the engine keeps its count.
    m_pTM3dRSlider->SetValueF(0.1f);
    // Index 1 is "Linear" (type 1). When the index moves to 1, the combo box's signal runs
    // luminancePresetSelected, which sets the three weights and repaints the greyscale sample.
    m_pLuminancePresetsComboBox->setCurrentIndex(1);
}
