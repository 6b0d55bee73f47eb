// The structure assistant ("Struktur-Assistent"): a scene type or measure
// divides the picture into up to four classes, each with a strength; the
// panel remembers the strengths per type and hands its settings to every
// chain through the presets dock. Built hidden.
#include "gui/base/hdrstylesheet.h"
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace dockpanels;

// Marks the table's strings for the HDRPostProcessingDockWidget translation context without
// translating them at static initialisation; tr() is applied where they are shown, for the
// tooltips in BuildStructurePanel and the slider names in setStructureType.
#define STRUCTURE_TR(text) QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", text)

namespace {

// One class of a structure type. A null name hides its slider and labels it "leer". groove is
// pasted after "#" as the end stop of the slider's gradient. marking is copied into
// m_aiStructureColors and sent to the presets dock.
struct SStructureClass
{
    const char *name;
    const char *groove; // colour at the groove's right end
    int marking;
};

// icon is the IconButton theme name and is null only for type 0, which shows the text "-" instead;
// classes holds the four sliders' settings, left zero-filled for type 0.
struct SStructureType
{
    const char *icon;
    const char *tooltip;
    SStructureClass classes[4];
};

// The row index is the structure type, and the same index picks the button in
// m_apStructureTypButtons and the row in m_aafStructureRecover. Row 0 has no classes, rows 1 to 7
// name all four classes, and rows 8 to 10 leave the fourth name null, so only three sliders appear
// for them.
const SStructureType TYPES[HDRPostProcessingDockWidget::STRUCTURE_TYPES] = {
    {nullptr, STRUCTURE_TR("tooltip Struktur Typ keiner"), {}},
    {"StrukturTyp_01_Wiese",
     STRUCTURE_TR("tooltip Struktur Typ Landschaft"),
     {{STRUCTURE_TR("organisch"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("blauer Himmel"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("Wolken/Nebel"), "dfdfdf", 0xDFDFDF},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_02_Altstadt",
     STRUCTURE_TR("tooltip Struktur Typ Altstadt"),
     {{STRUCTURE_TR("Himmel"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("Holz/Steine"), "dfaf7f", 0xDFAF1F},
      {STRUCTURE_TR("Beton/Wolken"), "dfdfdf", 0xDFDFDF},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_03_Strand",
     STRUCTURE_TR("tooltip Struktur Typ Strand"),
     {{STRUCTURE_TR("Sand"), "dfbf7f", 0xDFBF1F},
      {STRUCTURE_TR("Wasser/Himmel"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("Wolken/Gischt"), "dfdfdf", 0xDFDFDF},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_04_Blume",
     STRUCTURE_TR("tooltip Struktur Typ Blumen"),
     {{STRUCTURE_TR("Himmel"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("Blüten"), "df7f7f", 0xDF1F1F},
      {STRUCTURE_TR("organisch"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_05_Wald",
     STRUCTURE_TR("tooltip Struktur Typ Wald"),
     {{STRUCTURE_TR("grünes Laub"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("Herbstlaub"), "df9f7f", 0xDF5F1F},
      {STRUCTURE_TR("Himmel/Wolken"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_06_Wuste",
     STRUCTURE_TR("tooltip Struktur Typ Wüste"),
     {{STRUCTURE_TR("Sand/Steine"), "dfaf7f", 0xDF8F1F},
      {STRUCTURE_TR("organisch"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("Himmel/Wolken"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_07_Schneeberg",
     STRUCTURE_TR("tooltip Struktur Typ Schneeberge"),
     {{STRUCTURE_TR("Schnee/Wolken"), "dfdfdf", 0xDFDFDF},
      {STRUCTURE_TR("blauer Himmel"), "7f7fdf", 0x1F1FDF},
      {STRUCTURE_TR("organisch"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("andere"), "df7fdf", 0xDF1FDF}}},
    {"StrukturTyp_08_Sharpness",
     STRUCTURE_TR("tooltip Struktur Typ Schärfe"),
     {{STRUCTURE_TR("hohe Schärfe"), "df7f7f", 0xDF1F1F},
      {STRUCTURE_TR("mittlere Schärfe"), "7fdf7f", 0x1FDF1F},
      {STRUCTURE_TR("geringe Schärfe"), "7f7fdf", 0x1F1FDF},
      {nullptr, "dfdfdf", 0x0F0F0F}}},
    {"StrukturTyp_09_Luminanz",
     STRUCTURE_TR("tooltip Struktur Typ Helligkeit"),
     {{STRUCTURE_TR("Lichter"), "dfdf7f", 0xDFDF7F},
      {STRUCTURE_TR("Mitteltöne"), "bfbfbf", 0xBFBFBF},
      {STRUCTURE_TR("Schatten"), "7f7fdf", 0x1F1F7F},
      {nullptr, "dfdfdf", 0x0F0F0F}}},
    {"StrukturTyp_10_Saturation",
     STRUCTURE_TR("tooltip Struktur Typ Farbe"),
     {{STRUCTURE_TR("kräftige Farbe"), "df7f7f", 0xDF1F1F},
      {STRUCTURE_TR("normale Farbe"), "afaf5f", 0xDFDF7F},
      {STRUCTURE_TR("gringe Farbe"), "afafaf", 0xAFAFAF},
      {nullptr, "dfdfdf", 0x0F0F0F}}}};

// The raw string is never applied; SetStructureSeparatorStyles first lets the global style sheet
// engine replace the STYLE_BORDERCOLOR code.
const char *const SEPARATOR_STYLE = "border: 1px solid #STYLE_BORDERCOLOR+1;";

// Every structure slider is created hidden; setStructureType alone decides which of them become
// visible.
HDRSlider *structureSlider(QWidget *parent, const QString &name, const QString &stops, const QString &tooltip)
{
    auto *slider = new HDRSlider(parent, name, QStringLiteral("0%"), QStringLiteral("100%"), QStringLiteral("%"), 0,
                                 100, 10, 1, false, stops, false);
    slider->setToolTip(WrapTooltip(tooltip));
    SlowKeys(slider);
    slider->hide();
    return slider;
}

} // namespace

// Builds the widgets, then calls setStructureType(0). That call reads every button, separator and
// slider without a null check, so it must come last.
void HDRPostProcessingDockWidget::BuildStructurePanel()
{
    // Every type starts at strength 1.0, the same value the class sliders are given below, so
    // switching to a type not yet touched loads full strength.
    for (auto &row : m_aafStructureRecover)
        std::fill(std::begin(row), std::end(row), 1.0f);
    m_pStructureBox = PanelBox(ContentWidget(), tr("Struktur-Assistent"), tr("tooltip Struktur-Assistent"));
    auto *layout = new QVBoxLayout(m_pStructureBox);
    // The type buttons and the show button all call structureTypButtonClicked, which tells them
    // apart with sender(). Type 0 gets a narrower button (20 instead of 32) that shows text rather
    // than an icon.
    for (int t = 0; t < STRUCTURE_TYPES; ++t) {
        QPushButton *button =
            t == 0 ? IconButton(m_pStructureBox, nullptr, tr(TYPES[t].tooltip), 20, 22, true)
                   : IconButton(m_pStructureBox, TYPES[t].icon, tr(TYPES[t].tooltip), 32, 22, true);
        if (t == 0)
            button->setText(QStringLiteral("-"));
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::structureTypButtonClicked);
        m_apStructureTypButtons[t] = button;
    }
    m_pStructureShowButton =
        IconButton(m_pStructureBox, "StructureShowDetection", tr("tooltip Struktur anzeigen"), 20, 22, true);
    connect(m_pStructureShowButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypButtonClicked);
    m_pStructureZeroButton = IconButton(m_pStructureBox, "StrukturSetValue", tr("tooltip Struktur Typ Zero"), 20, 18);
    m_pStructureFullButton = IconButton(m_pStructureBox, "StrukturSetValue", tr("tooltip Struktur Typ Full"), 20, 18);
    connect(m_pStructureZeroButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToZeroButtonClicked);
    connect(m_pStructureFullButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToFullButtonClicked);

    // The first row holds types 0 to 5 and the show button. The second row holds the zero button,
    // types 6 up to the last type, and the full button.
    auto *first = new QHBoxLayout();
    first->setSpacing(21);
    first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int t = 0; t <= 5; ++t)
        first->addWidget(m_apStructureTypButtons[t]);
    first->addWidget(m_pStructureShowButton);
    auto *second = new QHBoxLayout();
    second->setSpacing(21);
    second->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    second->addWidget(m_pStructureZeroButton);
    for (int t = 6; t < STRUCTURE_TYPES; ++t)
        second->addWidget(m_apStructureTypButtons[t]);
    second->addWidget(m_pStructureFullButton);
    layout->addLayout(first);
    layout->addLayout(second);

    // The separators are bare 2-pixel widgets that stay hidden until a non-zero type is chosen;
    // their border comes only from SetStructureSeparatorStyles.
    const auto separator = [this] {
        auto *line = new QWidget(m_pStructureBox);
        line->setFixedHeight(2);
        line->hide();
        return line;
    };
    m_apStructureSeparators[0] = separator();
    layout->addWidget(m_apStructureSeparators[0]);
    // The four class sliders start with a neutral grey groove and the label " ". setStructureType
    // replaces each label and groove end colour.
    for (HDRSlider *&slider : m_apStructureSliders) {
        slider = structureSlider(m_pStructureBox, QStringLiteral(" "), QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"),
                                 tr("tooltip Struktur Slider"));
        slider->SetValueF(1.0f);
        layout->addWidget(slider);
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::structureSliderChanged);
    }
    m_apStructureSeparators[1] = separator();
    layout->addWidget(m_apStructureSeparators[1]);
    // The smoothing slider keeps 0.25 as its centre value and starts there. Like the class
    // sliders, it reports changes to structureSliderChanged.
    m_pStructureSmoothSlider = structureSlider(
        m_pStructureBox, tr("Glättung"),
        QStringLiteral("stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
                       "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 "
                       "#bfbfbf, stop:1 #3f3f3f"),
        tr("tooltip Struktur Glättung Slider"));
    m_pStructureSmoothSlider->SetCenterValueF(0.25f);
    m_pStructureSmoothSlider->SetToCenterValue();
    layout->addWidget(m_pStructureSmoothSlider);
    connect(m_pStructureSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::structureSliderChanged);
    ContentLayout()->addWidget(m_pStructureBox);
    setStructureType(0);
}

// The style is resolved once and shared by both separators; null entries are skipped.
void HDRPostProcessingDockWidget::SetStructureSeparatorStyles()
{
    const QString style = CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QString::fromLatin1(SEPARATOR_STYLE));
    for (QWidget *line : m_apStructureSeparators)
        if (line)
            line->setStyleSheet(style);
}

// Scans from the last type down to 1 and returns the first checked button. Button 0 is never read,
// so type 0 is reported both when it is checked and when no button is checked.
int HDRPostProcessingDockWidget::getStructureType() const
{
    for (int t = STRUCTURE_TYPES - 1; t > 0; --t)
        if (m_apStructureTypButtons[t]->isChecked())
            return t;
    return 0;
}

// Unchecks every button first so that at most one stays checked. An out-of-range type returns
// right after this, which leaves every widget's visibility as it was and makes getStructureType
// report 0.
void HDRPostProcessingDockWidget::setStructureType(int type)
{
    for (QPushButton *button : m_apStructureTypButtons)
        button->setChecked(false);
    if (type < 0 || type >= STRUCTURE_TYPES)
        return;
    // With type 0, everything below hides the sliders and separators, disables the show, zero and
    // full buttons, and unchecks the show button so PushStructureData cannot send an active
    // detection display.
    const bool shown = type > 0;
    if (!shown)
        m_pStructureShowButton->setChecked(false);
    m_pStructureShowButton->setEnabled(shown);
    m_pStructureZeroButton->setEnabled(shown);
    m_pStructureFullButton->setEnabled(shown);
    m_apStructureTypButtons[type]->setChecked(true);
    for (QWidget *line : m_apStructureSeparators)
        line->setVisible(shown);
    m_pStructureSmoothSlider->setVisible(shown);
    for (int i = 0; i < 4; ++i) {
        const SStructureClass &c = TYPES[type].classes[i];
        HDRSlider *slider = m_apStructureSliders[i];
        // For types 8 to 10 the fourth class has no name, so its slider stays hidden under the
        // label "leer".
        slider->setVisible(shown && c.name);
        slider->SetName(c.name ? tr(c.name) : tr("leer"));
        // Type 0 sends 0xFFFFFF for all four markings through PushStructureData.
        m_aiStructureColors[i] = shown ? c.marking : 0xFFFFFF;
        // Type 0 leaves the grooves as they were.
        if (shown)
            slider->SetStyleSheet(QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(c.groove));
    }
}

// Signals are blocked, so structureSliderChanged does not run: the new values are neither stored
// per type nor pushed. Each incoming value is passed through Relative together with the slider's
// current value.
void HDRPostProcessingDockWidget::setStructureSliderValues(float smooth, float v1, float v2, float v3, float v4)
{
    const auto set = [](HDRSlider *slider, float x) {
        const QSignalBlocker blocker(slider);
        slider->SetValueF(Relative(x, slider->GetValueF()));
    };
    set(m_pStructureSmoothSlider, smooth);
    const float values[4] = {v1, v2, v3, v4};
    for (int i = 0; i < 4; ++i)
        set(m_apStructureSliders[i], values[i]);
}

// Saves the four class strengths under the given type; with type 0 they land in row 0. The
// smoothing value is not kept per type.
void HDRPostProcessingDockWidget::StoreStructureStrengths(int type)
{
    for (int i = 0; i < 4; ++i)
        m_aafStructureRecover[type][i] = m_apStructureSliders[i]->GetValueF();
}

void HDRPostProcessingDockWidget::LoadStructureStrengths(int type)
{
    for (int i = 0; i < 4; ++i)
        m_apStructureSliders[i]->SetValueF(m_aafStructureRecover[type][i]);
}

// Sends the type, the smoothing value, the four strengths, the show state and the four markings in
// one call; nothing is sent when no presets dock exists.
void HDRPostProcessingDockWidget::PushStructureData(int type)
{
    if (!g_pHDRPresetsDockWidget)
        return;
    g_pHDRPresetsDockWidget->SetAllStructureData(
        type, m_pStructureSmoothSlider->GetValueF(), m_apStructureSliders[0]->GetValueF(),
        m_apStructureSliders[1]->GetValueF(), m_apStructureSliders[2]->GetValueF(),
        m_apStructureSliders[3]->GetValueF(), m_pStructureShowButton->isChecked(), m_aiStructureColors[0],
        m_aiStructureColors[1], m_aiStructureColors[2], m_aiStructureColors[3]);
}

// Example: type 3 is active and type 5 is clicked. Button 5 is already checked, so current is 5
// and cannot name the type being left. The loop finds sent = 5 and previous = 3, stores the
// sliders into row 3, loads row 5 and then checks only button 5. The show button skips all of this
// and keeps the current type.
void HDRPostProcessingDockWidget::structureTypButtonClicked()
{
    const QObject *button = sender();
    const int current = getStructureType();
    int n = current;
    if (button != m_pStructureShowButton) {
        int sent = -1;
        int previous = -1;
        for (int t = STRUCTURE_TYPES - 1; t >= 0; --t) {
            if (m_apStructureTypButtons[t] == button)
                sent = t;
            else if (previous < 0 && m_apStructureTypButtons[t]->isChecked())
                previous = t;
        }
        // A sender that is not a type button leaves the panel unchanged and pushes nothing.
        if (sent < 0)
            return;
        // Clicking the active type unchecks it first, so its strengths go
        // to row 0 and come back from the type's own row.
        StoreStructureStrengths(previous < 0 ? current : previous);
        n = sent;
        LoadStructureStrengths(n);
        setStructureType(n);
    }
    PushStructureData(n);
    const bool show = m_pStructureShowButton->isChecked();
    // The previews are stopped before MarkChainChanged and rebuilt after it, but only while the
    // detection display is off.
    if (!show && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->StopAllPreviews();
    MarkChainChanged();
    if (!show && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->CreateAllPreviews(true);
}

// Any class or smoothing move stores the four strengths under the active type (row 0 for type 0),
// pushes all settings and refreshes the sequence.
void HDRPostProcessingDockWidget::structureSliderChanged()
{
    const int type = getStructureType();
    StoreStructureStrengths(type);
    PushStructureData(type);
    RefreshSequence();
}

// Any x above 0 targets 100 units, anything else targets 0. If all four sliders already sit at the
// target, the function returns without pushing or refreshing. Example: after "full", a second
// "full" does nothing. The function does not itself call StoreStructureStrengths.
void HDRPostProcessingDockWidget::SetAllStructureStrengths(float x)
{
    const int units = x > 0.0f ? 100 : 0;
    if (std::all_of(std::begin(m_apStructureSliders), std::end(m_apStructureSliders),
                    [units](const HDRSlider *s) { return s->GetValueInt() == units; }))
        return;
    for (HDRSlider *slider : m_apStructureSliders)
        slider->SetValueF(x);
    PushStructureData(getStructureType());
    RefreshSequence();
}

void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked()
{
    SetAllStructureStrengths(0.0f);
}

void HDRPostProcessingDockWidget::structureTypToFullButtonClicked()
{
    SetAllStructureStrengths(1.0f);
}
