// The film-type panel of the post-processing dock and what the chain reads
// of the dock at every run.
#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


// Overrides the film-type table path when non-empty; LoadFilmTypes otherwise reads
// filmtypes_varnelo.xml from the settings folder inside the contents folder.
QString HDRPostProcessingDockWidget::s_strFilmTypeFile;

namespace {

// Every tooltip of this panel goes through this, so the text shows as an H3 paragraph followed by
// an empty paragraph.
QString wrap(const QString &text)
{
    return "<H3><p>" + text + "</p></H3><p></p>";
}

// The value attributes in the order of the record's fields.
const char *const FILM_FIELDS[17] = {"gradation", "brightness", "contrast", "denoisesharp", "saturation",
                                     "temperature", "grainstrength", "grainsize", "pal_red", "pal_ora", "pal_yel",
                                     "pal_grn", "pal_cya", "pal_blu", "pal_pur", "pal_mag", "infrared"};

// Builds one record from an operator element by reading the seventeen attributes in FILM_FIELDS
// order; a missing attribute reads as 0, just like a malformed one. Fields 8 to 15 fill the
// palette in order, so pal_red lands in m_fPalette[0] and pal_mag in m_fPalette[7]; field 16 is
// infrared.
SFilmTyp readFilmType(const QDomElement &e)
{
    float v[17];
    for (int i = 0; i < 17; ++i)
        v[i] = e.attribute(FILM_FIELDS[i]).toFloat(); // C locale; malformed reads 0
    SFilmTyp t;
    t.m_fGradation = v[0];
    t.m_fBrightness = v[1];
    t.m_fContrast = v[2];
    t.m_fDenoiseSharp = v[3];
    t.m_fSaturation = v[4];
    t.m_fTemperature = v[5];
    t.m_fGrainStrength = v[6];
    t.m_fGrainSize = v[7];
    for (int i = 0; i < 8; ++i)
        t.m_fPalette[static_cast<size_t>(i)] = v[8 + i];
    t.m_fInfrared = v[16];
    return t;
}

// Both film sliders share this construction and differ only in caption, end labels, gradient stops
// and tooltip, which is wrapped like every other tooltip here.
HDRSlider *filmSlider(QWidget *parent, const QString &name, const QString &low, const QString &high,
                      const QString &stops, const QString &tooltip)
{
    auto *slider = new HDRSlider(parent, name, low, high, "%", 0, 100, 10, 1, false, stops, false);
    slider->setToolTip(wrap(tooltip));
    return slider;
}

} // namespace

void HDRPostProcessingDockWidget::BuildFilmTypPanel()
{
    auto *box = new QGroupBox(tr("Filmtyp"), ContentWidget());
    box->setMaximumWidth(290);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(11, 5, 11, 11);
    auto *row = new QHBoxLayout();
    m_pFilmTypCombo = new QComboBox(box);
    m_pFilmTypCombo->setToolTip(wrap(tr("Tooltip Filmtyp")));
    auto *gap = new QLabel(box);
    gap->setFixedWidth(5);
    m_pFilmTypPreButton = new QPushButton(box);
    m_pFilmTypPreButton->setFixedSize(20, 20);
    m_pFilmTypPreButton->setIcon(QIcon::fromTheme("FilmTypPre"));
    m_pFilmTypPreButton->setToolTip(wrap(tr("Tooltip Filmtyp PreButton")));
    m_pFilmTypPreButton->setCheckable(true);
    m_pFilmTypPostButton = new QPushButton(box);
    m_pFilmTypPostButton->setFixedSize(20, 20);
    m_pFilmTypPostButton->setIcon(QIcon::fromTheme("FilmTypPost"));
    m_pFilmTypPostButton->setToolTip(wrap(tr("Tooltip Filmtyp PostButton")));
    m_pFilmTypPostButton->setCheckable(true);
    row->addWidget(m_pFilmTypCombo);
    row->addWidget(gap);
    row->addWidget(m_pFilmTypPreButton);
    row->addWidget(m_pFilmTypPostButton);
    layout->addLayout(row);
    m_pFilmTypIntensitySlider = filmSlider(box, tr("Intensität"), tr("schwach"), tr("stark"),
                                           "stop:0 #1f1f1f, stop:1 #dfdfdf", tr("tooltip Filmtype Intensity Slider"));
    m_pFilmTypGrainingSlider = filmSlider(
        box, tr("Körnung"), tr("gering"), tr("hoch"),
        "stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, stop:0.4 #5f5f5f, stop:0.5 #afafaf, "
        "stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, stop:0.8 #3f3f3f, stop:0.9 #cfcfcf, stop:1 #2f2f2f",
        tr("tooltip Filmtype Graining Slider"));
    // Each centre is set before snapping to it, so a later reset returns intensity to 1.0 and
    // graining to 0.2 until a chosen film type supplies its own graining centre.
    m_pFilmTypIntensitySlider->SetCenterValueF(1.0f);
    m_pFilmTypIntensitySlider->SetToCenterValue();
    m_pFilmTypGrainingSlider->SetCenterValueF(0.2f);
    m_pFilmTypGrainingSlider->SetToCenterValue();
    // The sliders stay hidden until filmTypIndexChanged sees an index other than 0.
    m_pFilmTypIntensitySlider->hide();
    m_pFilmTypGrainingSlider->hide();
    layout->addWidget(m_pFilmTypIntensitySlider);
    layout->addWidget(m_pFilmTypGrainingSlider);
    ContentLayout()->addWidget(box);

    // LoadFilmTypes fills the combo before it connects currentIndexChanged, so adding the items
    // does not run filmTypIndexChanged.
    LoadFilmTypes();
    // A stored mode of 0 checks Pre and 1 checks Post; any other stored value leaves both buttons
    // unchecked until one is clicked.
    const bool after = MP_UI_GetFilmTypeAfterPPMode() == 1;
    m_pFilmTypPreButton->setChecked(MP_UI_GetFilmTypeAfterPPMode() == 0);
    m_pFilmTypPostButton->setChecked(after);
    connect(m_pFilmTypPreButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filmTypPreButtonClicked);
    connect(m_pFilmTypPostButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypPostButtonClicked);
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypIntensitySliderChanged);
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypGrainingSliderChanged);
}

void HDRPostProcessingDockWidget::LoadFilmTypes()
{
    const QString path =
        s_strFilmTypeFile.isEmpty() ? PL_ContentsFolder() + "/settings/filmtypes_varnelo.xml" : s_strFilmTypeFile;
    QDomDocument document;
    QFile file(path);
    // If the file cannot be opened the document stays empty, no element matches below and the
    // combo gets no entries; a parse error is only logged.
    if (file.open(QIODevice::ReadOnly)) {
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, &message, &line, &column))
            PL_Log("ERROR in filmtypes.xml: %s at line %d column %d", message.toUtf8().constData(), line, column);
    }
    const QDomNodeList candidates = document.elementsByTagName("operator");
    // One line in UTF-8, through the log, so the start-up log receives it too.
    QString names;
    for (int i = 0; i < candidates.count(); ++i) {
        const QDomElement e = candidates.at(i).toElement();
        // Skips elements not marked visible="1", those with a version above 200 (a missing version
        // reads 0 and passes) and any beyond MAX_FILM_TYPES. Item and record are added together,
        // so combo row k and m_aFilmTyp[k] always describe the same entry.
        if (e.attribute("visible") != "1" || e.attribute("version").toInt() > 200 || m_iFilmTypCount >= MAX_FILM_TYPES)
            continue;
        const QString name = e.attribute("name");
        // The table holds German names; the combo shows them in the interface language.
        m_pFilmTypCombo->addItem(QCoreApplication::translate("filmtypes_varnelo.xml", name.toUtf8().constData()));
        m_aFilmTyp[m_iFilmTypCount++] = readFilmType(e);
        names += name + QStringLiteral(", ");
    }
    // The list ends with a trailing ", " after the last name.
    PL_LogLine("filmtypes: " + names.toStdString());
    m_pFilmTypCombo->setMaxVisibleItems(30);
    connect(m_pFilmTypCombo, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::filmTypIndexChanged);
}

// Marks the current chain as changed and globally changed; without a current chain it does
// nothing.
void HDRPostProcessingDockWidget::SetChainChangedFlags()
{
    if (m_pCurrentPostProcessing) {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bGlobalChange = true;
    }
}

void HDRPostProcessingDockWidget::MarkChainChanged()
{
    SetChainChangedFlags();
    // While the correction painter is open the change waits for its
    // closing, which recalculates anyway: never a run inside its loop.
    if (!m_bStencilPainterOpen)
        emit updateCurrentPostProcessing();
}

// Every film, greyscale and light control ends here. With the painter open only the flags are set.
// Otherwise preset previews are stopped before the chain is announced and recreated after it.
void HDRPostProcessingDockWidget::RefreshSequence()
{
    if (m_bStencilPainterOpen) {
        SetChainChangedFlags();
        return;
    }
    // Without a presets dock (tests) the chain flags and the announcement
    // still work.
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->StopAllPreviews();
    MarkChainChanged();
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->CreateAllPreviews(true);
}

void HDRPostProcessingDockWidget::filmTypIndexChanged()
{
    // currentIndex is -1 for an empty combo; index 0 hides both sliders.
    const int k = m_pFilmTypCombo->currentIndex();
    m_pFilmTypIntensitySlider->setVisible(k != 0);
    m_pFilmTypGrainingSlider->setVisible(k != 0);
    // Each change of film type resets intensity to 1.0.
    m_pFilmTypIntensitySlider->SetValueF(1.0f);
    // Only an entry of the table gives the graining default.
    if (k >= 0 && k < m_iFilmTypCount) {
        m_pFilmTypGrainingSlider->SetCenterValueF(m_aFilmTyp[k].m_fGrainStrength);
        m_pFilmTypGrainingSlider->SetToCenterValue();
    }
    // The index reaches the chain before the refresh, so the recalculation sees the new type.
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetFilmTyp(k);
    RefreshSequence();
}

void HDRPostProcessingDockWidget::filmTypPreButtonClicked()
{
    // A click toggles a checkable button first, so nowChecked is false when Pre was already on. It
    // is then set on again and nothing is stored or recalculated; Post below works the same way.
    const bool nowChecked = m_pFilmTypPreButton->isChecked();
    m_pFilmTypPreButton->setChecked(true);
    m_pFilmTypPostButton->setChecked(false);
    if (nowChecked)
        SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::filmTypPostButtonClicked()
{
    const bool nowChecked = m_pFilmTypPostButton->isChecked();
    m_pFilmTypPreButton->setChecked(false);
    m_pFilmTypPostButton->setChecked(true);
    if (nowChecked)
        SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::SetFilmTypPrePost()
{
    // Stores 0 for Pre and 1 for Post. A recalculation follows only when a combo entry beyond
    // index 0 is chosen.
    MP_UI_SetFilmTypeAfterPPMode(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    if (m_pFilmTypCombo->currentIndex() >= 1)
        RefreshSequence();
}

void HDRPostProcessingDockWidget::filmTypIntensitySliderChanged()
{
    RefreshSequence();
}

void HDRPostProcessingDockWidget::filmTypGrainingSliderChanged()
{
    RefreshSequence();
}

// The chain reads these getters at each run; intensity and grain return the slider values even
// while the sliders are hidden.
int HDRPostProcessingDockWidget::GetFilmTypeIndex() const
{
    return m_pFilmTypCombo->currentIndex();
}

float HDRPostProcessingDockWidget::GetFilmIntensity() const
{
    return m_pFilmTypIntensitySlider->GetValueF();
}

float HDRPostProcessingDockWidget::GetFilmGrain() const
{
    return m_pFilmTypGrainingSlider->GetValueF();
}

// Copies the record for a combo row; a row outside the loaded count returns false and leaves
// filmType untouched.
bool HDRPostProcessingDockWidget::GetFilmType(int row, SFilmType &filmType) const
{
    if (row < 0 || row >= m_iFilmTypCount)
        return false;
    filmType = m_aFilmTyp[row];
    return true;
}
