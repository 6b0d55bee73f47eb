/*
 * Builds the post-processing dock: the tonemapping and filter catalogue lists, the chain list of
 * chosen operators, and one parameter page per catalogue operator in a stacked widget. The
 * constructor reads the operator catalogue XML. Each shown operator of a known type yields a list
 * item coloured by type, an SOperator in m_vecCatalogue, a page in the stack, an SParameterSet and
 * a defaults vector, all appended together, so one index addresses all five. The items are then
 * placed into the two lists, sorted by name within each type. The dock registers itself as the
 * current post-processing settings.
 */
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include "engine/MP_calc.h"
#include "engine/imaging/positionbox.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrcatalogueelement.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

HDRPostProcessingDockWidget *g_pHDRPostProcessingDockWidget = nullptr;

// Item backgrounds indexed by the type number from typeOfWord; an alpha of 28 keeps them faint
// behind the text.
const QColor HDRPostProcessingDockWidget::s_PPOperatorColors[8] = {
    QColor(255, 127, 57, 28), QColor(248, 255, 57, 28), QColor(118, 255, 57, 28), QColor(57, 255, 211, 28),
    QColor(57, 99, 255, 28),  QColor(187, 57, 255, 28), QColor(255, 57, 178, 28), QColor(128, 128, 128, 28)};

QString HDRPostProcessingDockWidget::s_strCatalogueFile = QStringLiteral(":/operators/PPOperators.xml");

namespace {

using ppcatalogue::attrF;
using ppcatalogue::shownFlag;
using ppcatalogue::trOp;

// Qt treats a tooltip that starts with a tag as rich text, so this shows the text as a heading
// followed by an empty paragraph.
QString wrapTooltip(const QString &text)
{
    return "<H3><p>" + text + "</p></H3><p></p>";
}

// The type words of the catalogue, by type number.
const char *const TYPE_WORDS[7] = {"tonemapping", "enhance", "geometry", "exposure", "color", "smooth", "artwork"};

// Linear, case-sensitive search: "exposure" gives 3, which also picks s_PPOperatorColors[3], while
// "Exposure" gives -1 and ReadOperator skips the operator.
int typeOfWord(const QString &word)
{
    for (int i = 0; i < 7; ++i)
        if (word == QLatin1String(TYPE_WORDS[i]))
            return i;
    return -1;
}

// Blend-mode entries of the layer combo: mode numbers in list order, -1 for
// the separator after each group.
struct SBlendEntry
{
    const char *text;
    int mode;
};
// Each separator takes its own combo index, so combo index and mode differ: "Multiplizieren" sits
// at index 5 (four entries and a separator before it) but carries mode 3 as item data.
const SBlendEntry BLEND_ENTRIES[] = {
    {"Blendmode Normal", 0}, {"Blendmode Aufhellen", 1}, {"Blendmode Abdunkeln", 2},
    {"Blendmode Durchschnitt", 4}, {nullptr, -1},
    {"Blendmode Multiplizieren", 3}, {"Blendmode Länge", 5}, {"Blendmode Doppelte Stärke", 6},
    {"Blendmode Kubisch", 26}, {"Blendmode Euklidisch", 27}, {"Blendmode Überblenden", 30}, {nullptr, -1},
    {"Blendmode Differenz", 7}, {"Blendmode Negation", 8}, {"Blendmode Ausschluss", 10},
    {"Blendmode Invers Addieren", 31}, {nullptr, -1},
    {"Blendmode Negativ Multiplizieren", 9}, {"Blendmode Weiches Licht", 12}, {"Blendmode Hartes Licht", 13},
    {"Blendmode Lineares Licht", 18}, {"Blendmode Strahlendes Licht", 19}, {"Blendmode Lichtpunkt", 20},
    {nullptr, -1},
    {"Blendmode Farbig abwedeln", 14}, {"Blendmode Farbig nachbelichten", 15}, {"Blendmode Linear abwedeln", 16},
    {"Blendmode Linear nachbelichten", 17}, {nullptr, -1},
    {"Blendmode Reflektieren", 22}, {"Blendmode Leuchten", 23}, {"Blendmode Farbe expandieren", 28},
    {"Blendmode Farbe komprimieren", 29}, {"Blendmode Harte Mischung", 21}, {nullptr, -1},
    {"Blendmode Quadratische Division", 11}, {"Blendmode Phoenix", 24}, {"Blendmode Division", 25}};

} // namespace

// Copying goes through assignment, so the members are first default-constructed and then
// overwritten.
HDRPostProcessingDockWidget::SParameterSet::SParameterSet(const SParameterSet &other)
{
    *this = other;
}

// Compares lowercased copies, so "abc" sorts before "Abd" although 'A' < 'a'.
bool HDRPostProcessingDockWidget::caseInsensitiveLessThan(const QString &a, const QString &b)
{
    return a.toLower() < b.toLower();
}

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // The stack must exist before LoadCatalogue, because BuildPage adds each operator's page to
    // it.
    m_pPageStack = new QStackedWidget(ContentWidget());
    BuildLists();
    BuildFrame();
    LoadCatalogue();
    m_pPageStack->hide();
    SetDynamicStyleSheets();
    ResetAllFilterButtons();
    // Registered last, once the lists and pages are built.
    IPostProcessingSettings::SetCurrent(this);
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    // Unregisters only while this dock is still the current settings, so a dock that registered
    // itself later stays current.
    if (&IPostProcessingSettings::Current() == this)
        IPostProcessingSettings::SetCurrent(nullptr);
}

void HDRPostProcessingDockWidget::BuildLists()
{
    m_pTonemappingList = new HDRTonemappingListWidget(this);
    m_pFilterList = new HDRPostProcessListWidget(this);
    m_pChainGroupBox = new QGroupBox(tr("gewählte Filter"), ContentWidget());
    m_pChainGroupBox->setMaximumWidth(290);
    m_pChainGroupBox->setToolTip(wrapTooltip(tr("tooltip gewählte Filter groupBox")));
    auto *chainLayout = new QVBoxLayout(m_pChainGroupBox);
    chainLayout->setContentsMargins(11, 5, 11, 11);
    m_pChainList = new _QListWidget(m_pChainGroupBox);
    // Internal moves let the user reorder the chain, which is reported through orderChanged.
    m_pChainList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pChainList->setDragEnabled(true);
    m_pChainList->setFixedSize(256, 202);
    m_pChainList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pChainList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    chainLayout->addWidget(m_pChainList);

    for (QListWidget *list : {static_cast<QListWidget *>(m_pTonemappingList),
                              static_cast<QListWidget *>(m_pFilterList), static_cast<QListWidget *>(m_pChainList)}) {
        // Without mouse tracking, itemEntered would only be emitted while a button is held.
        list->setMouseTracking(true);
        connect(list, &QListWidget::itemEntered, this, &HDRPostProcessingDockWidget::listItemEntered);
    }
    for (HDRTonemappingListWidget *list : {m_pTonemappingList, static_cast<HDRTonemappingListWidget *>(m_pFilterList)}) {
        // Both catalogue lists add an operator on double-click and through the context menu's add
        // entry.
        connect(list, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::addNewOperator);
        connect(list, &HDRTonemappingListWidget::contextItemAdd, this, &HDRPostProcessingDockWidget::addNewOperator);
    }
    // In the chain list, a double-click removes the operator, as the context menu's remove entry
    // does.
    connect(m_pChainList, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::removeOperator);
    connect(m_pChainList, &_QListWidget::itemContextRemoveClicked, this, &HDRPostProcessingDockWidget::removeOperator);
    connect(m_pChainList, &_QListWidget::itemContextRemoveAllClicked, this,
            &HDRPostProcessingDockWidget::removeAllOperators);
    connect(m_pChainList, &_QListWidget::itemContextCopyClicked, this, &HDRPostProcessingDockWidget::copyOperator);
    connect(m_pChainList, &_QListWidget::itemContextResetClicked, this, &HDRPostProcessingDockWidget::resetOperator);
    connect(m_pChainList, &QListWidget::itemChanged, this, &HDRPostProcessingDockWidget::operatorItemChanged);
    connect(m_pChainList, &QListWidget::currentRowChanged, this, &HDRPostProcessingDockWidget::selectOperator);
    connect(m_pChainList, &_QListWidget::orderChanged, this, &HDRPostProcessingDockWidget::operatorOrderChanged);
}

// ---- Catalogue -------------------------------------------------------------------

void HDRPostProcessingDockWidget::LoadCatalogue()
{
    QDomDocument document;
    QFile file(s_strCatalogueFile);
    // If the file cannot be opened, the document stays empty, nothing is found, and the lists and
    // page stack stay empty.
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file); // whatever parsed is used
    // byType groups items by type word; typeOrder records each word's first appearance, since a
    // QMap would iterate the words alphabetically.
    QMap<QString, QList<QListWidgetItem *>> byType;
    QStringList typeOrder;
    // Searches the whole tree, so operator elements at any depth count, in document order.
    const QDomNodeList operators = document.elementsByTagName("operator");
    for (int i = 0; i < operators.count(); ++i)
        ReadOperator(operators.at(i).toElement(), byType, typeOrder);
    PlaceCatalogueItems(byType, typeOrder);
}

void HDRPostProcessingDockWidget::ReadOperator(const QDomElement &element,
                                               QMap<QString, QList<QListWidgetItem *>> &byType,
                                               QStringList &typeOrder)
{
    // A hidden operator is skipped before anything is appended, which keeps the parallel arrays
    // aligned.
    if (!shownFlag(element))
        return;
    const QString name = trOp(element.attribute("name"));
    const QString kernel = element.attribute("kernel");
    const QString typeWord = element.attribute("type");
    const int type = typeOfWord(typeWord);
    // An unknown type word is logged and skipped, also before any append; the flush shows the
    // message at once.
    if (type < 0) {
        std::printf("PPOperators.xml: unknown operator type \"%s\" of %s skipped\n", qPrintable(typeWord),
                    qPrintable(kernel));
        std::fflush(stdout);
        return;
    }
    const unsigned int id = SOperator::KernelId(kernel);
    auto *item = new QListWidgetItem(name);
    // The kernel id under UserRole is what the Find functions search for.
    item->setData(Qt::UserRole, id);
    item->setBackground(s_PPOperatorColors[type]);
    m_aCatalogueItems.append(item);
    if (!byType.contains(typeWord))
        typeOrder.append(typeWord);
    byType[typeWord].append(item);

    SOperator op;
    op.m_strKernel = kernel;
    op.m_uiId = id;
    op.m_strName = name;
    op.m_eType = type;
    op.m_bActive = true;
    // A missing precalcSmooth reads as 0; each flag counts as set only when it is exactly "1".
    op.m_iPrecalcSmooth = element.attribute("precalcSmooth").toInt();
    op.m_bReadBWPoint = element.attribute("readBWpoint") == "1";
    op.m_bCalcBW = element.attribute("calcBW") == "1";
    op.m_bCalcGradation = element.attribute("calcGradation") == "1";
    op.m_bPano = element.attribute("pano") == "1";
    m_vecCatalogue.append(op);
    // Called last, so the page, parameter set and defaults get the same index as the item and
    // catalogue entry just appended.
    BuildPage(element, name);
}

void HDRPostProcessingDockWidget::PlaceCatalogueItems(const QMap<QString, QList<QListWidgetItem *>> &byType,
                                                      const QStringList &typeOrder)
{
    // Types are placed in the order they first appeared; tonemapping goes to its own list and
    // every other type to the filter list.
    for (const QString &word : typeOrder) {
        const QList<QListWidgetItem *> &items = byType[word];
        QStringList names;
        for (const QListWidgetItem *item : items)
            names.append(item->text());
        // Stable, so names that differ only in case keep their reading order.
        std::stable_sort(names.begin(), names.end(), caseInsensitiveLessThan);
        QListWidget *list = word == QLatin1String("tonemapping") ? static_cast<QListWidget *>(m_pTonemappingList)
                                                                 : static_cast<QListWidget *>(m_pFilterList);
        QList<QListWidgetItem *> placed;
        // Each sorted name is matched to the first unplaced item with that text, so two operators
        // with the same name are each placed once.
        for (const QString &name : names)
            for (QListWidgetItem *item : items)
                if (item->text() == name && !placed.contains(item)) {
                    list->addItem(item);
                    placed.append(item);
                    break;
                }
    }
    // 18 pixels a row less 3, but at least 69: 5 items give 87, while 3 items give 51, raised to
    // 69.
    m_pTonemappingList->setFixedHeight(std::max(18 * m_pTonemappingList->count() - 3, 69));
    updateListHeader();
}

// An unknown id returns 0, the first item, rather than a failure value, so a caller must compare
// ids, as RowHasPage does.
int HDRPostProcessingDockWidget::FindOperatorListItemIdx(unsigned int id) const
{
    for (int i = 0; i < m_aCatalogueItems.size(); ++i)
        if (m_aCatalogueItems[i]->data(Qt::UserRole).toUInt() == id)
            return i;
    return 0;
}

QListWidgetItem *HDRPostProcessingDockWidget::FindOperatorListItem(unsigned int id) const
{
    // Null only when no catalogue item exists; otherwise an unknown id yields the first item.
    return m_aCatalogueItems.isEmpty() ? nullptr : m_aCatalogueItems[FindOperatorListItemIdx(id)];
}

int HDRPostProcessingDockWidget::FindOperatorListItemIdxByRow(int row) const
{
    const QListWidgetItem *item = m_pChainList->item(row);
    // An empty row also yields 0.
    return item ? FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt()) : 0;
}

bool HDRPostProcessingDockWidget::RowHasPage(int row) const
{
    // Rejects a missing chain, a row outside the chain's operators and an empty catalogue.
    if (!m_pCurrentPostProcessing || row < 0 || row >= m_pCurrentPostProcessing->m_vecOperators.size() ||
        m_vecCatalogue.isEmpty())
        return false;
    const int k = FindOperatorListItemIdx(m_pCurrentPostProcessing->m_vecOperators[row].m_uiId);
    // Comparing ids catches the 0 that FindOperatorListItemIdx returns for an unknown id; index k
    // serves m_vecCatalogue because items and catalogue are appended together.
    return m_vecCatalogue[k].m_uiId == m_pCurrentPostProcessing->m_vecOperators[row].m_uiId;
}

// ---- Pages -----------------------------------------------------------------------

void HDRPostProcessingDockWidget::BuildPage(const QDomElement &element, const QString &displayName)
{
    // Made without parent; addWidget reparents it into the stack. The fixed-size constraint sizes
    // the page to its rows.
    auto *page = new QGroupBox(displayName);
    m_pPageStack->addWidget(page);
    auto *layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(9, 0, 10, 11);
    layout->addSpacing(5);
    SParameterSet set;
    const auto children = [&](const char *tag) { return element.elementsByTagName(tag); };
    // Rows are built kind by kind in this fixed order, not in document order: all combos first,
    // then geometries, sliders and the picker kinds. Within a kind, the widgets and the set's
    // lists keep document order, and elementsByTagName also finds elements nested at any depth.
    for (const char *tag : {"combo", "geometry", "slider", "line", "position", "spline", "color"}) {
        const QDomNodeList nodes = children(tag);
        for (int i = 0; i < nodes.count(); ++i) {
            const QDomElement e = nodes.at(i).toElement();
            if (qstrcmp(tag, "combo") == 0) {
                AddLayerRow(layout, e, set);
            } else if (qstrcmp(tag, "geometry") == 0) {
                AddGeometryPicker(layout, e, set);
                AddGeometryRow(layout, e, set);
            } else if (qstrcmp(tag, "slider") == 0) {
                AddSliderRow(layout, e, set);
            } else {
                // Line, position, spline and colour elements differ here only by the tag passed
                // on.
                AddPickerRow(layout, tag, e, set);
            }
        }
    }
    // The note appears only when the operator has no child element at all; a child with any other
    // tag also suppresses it.
    if (element.firstChildElement().isNull()) {
        auto *label = new QLabel(tr("keine Parameter verfügbar"), page);
        label->setStyleSheet("font: italic");
        label->setFixedSize(253, 15);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label);
        layout->addSpacing(15);
    }
    m_aParameterSets.append(set);
    // Read after every row exists, so the defaults are the values the rows were set up with.
    m_aPageDefaults.append(PageDefaults(element, set));
}

void HDRPostProcessingDockWidget::AddLayerRow(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set)
{
    const bool shown = shownFlag(e);
    // Made on the page: a widget without parent shown here would be a
    // window of its own for a moment.
    QWidget *page = layout->parentWidget();
    auto *row = new QHBoxLayout();
    auto *combo = new QComboBox(page);
    for (const SBlendEntry &entry : BLEND_ENTRIES) {
        // A negative mode marks a separator, appended at the current end.
        if (entry.mode < 0)
            combo->insertSeparator(combo->count());
        else
            combo->addItem(tr(entry.text), entry.mode);
    }
    combo->setToolTip(wrapTooltip(trOp(e.attribute("tooltip"))));
    // Shows the whole list, separators included, without scrolling.
    combo->setMaxVisibleItems(combo->count());
    combo->setFixedWidth(158);
    // A hidden combo row is still created and connected, so the set keeps one combo and one
    // opacity box per combo element.
    combo->setVisible(shown);
    auto *label = new QLabel(tr("Deckkraft"), page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet("font: 9px;");
    label->setVisible(shown);
    auto *opacity = new QDoubleSpinBox(page);
    opacity->setToolTip(wrapTooltip(tr("Tooltip LayerEffekt SpinBox")));
    opacity->setDecimals(0);
    opacity->setRange(0, 100);
    opacity->setSingleStep(10);
    opacity->setAccelerated(true);
    // Set before the connections below, as the first addItem made index 0 current, so building the
    // row emits no parameterValueChanged.
    opacity->setValue(100);
    opacity->setSuffix("%");
    // At least as wide as "100%" beside the buttons needs in this font and style.
    opacity->ensurePolished();
    // The width comes from the polished style's hint, but is never under 55.
    opacity->setFixedSize(std::max(55, opacity->minimumSizeHint().width()), 22);
    opacity->setContextMenuPolicy(Qt::NoContextMenu);
    opacity->setVisible(shown);
    row->addWidget(combo);
    row->addWidget(label);
    row->addWidget(opacity);
    layout->addLayout(row);
    connect(combo, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
    connect(opacity, &QDoubleSpinBox::valueChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
    set.m_aCombos.append(combo);
    set.m_aOpacities.append(opacity);
}

void HDRPostProcessingDockWidget::AddGeometryRow(QVBoxLayout *layout, const QDomElement &, SParameterSet &set)
{
    // The geometry picker and its buttons are built hidden; the parameter's
    // defaults (256 zeros) come from the page defaults. The negative spacings
    // that would tuck a shown row under the layer row are left out while the
    // row is hidden: they would pull the first slider over the layer row.
    AddGeometryButtons(layout, set);
}

void HDRPostProcessingDockWidget::AddSliderRow(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set)
{
    const bool shown = shownFlag(e);
    const int minimum = e.attribute("min").toInt();
    const int maximum = e.attribute("max").toInt();
    auto *row = new QHBoxLayout();
    QPushButton *button = nullptr;
    const bool texture = e.attribute("hastexture") == "1";
    if (texture) {
        // Every slot from min to max is marked as needing a texture: min 2 and max 4 mark 2, 3 and
        // 4, and min above max marks none.
        for (int slot = minimum; slot <= maximum; ++slot)
            MP_UI_SetTextureNeeded(slot, 1);
        button = new QPushButton(layout->parentWidget());
        button->setToolTip(wrapTooltip(tr("Tooltip SliderButton Texture Select")));
        button->setIcon(QIcon::fromTheme("TextureSelect"));
        button->setFixedHeight(51);
        button->setVisible(shown);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::textureButtonPressed);
        row->addWidget(button);
        row->addSpacing(10);
        // The hidden slider leaves only the button's row.
        layout->addSpacing(-20);
    } else {
        button = new QPushButton(layout->parentWidget());
        button->setToolTip(wrapTooltip(tr("Tooltip SliderButton Realtime Preview")));
        button->setIcon(QIcon::fromTheme("Play"));
        button->setFixedSize(14, 18);
        button->setVisible(shown);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::sliderButtonPressed);
    }
    // A button is appended in either case, so m_aSliderButtons and m_aSliders share indices.
    set.m_aSliderButtons.append(button);
    auto *slider = new HDRSlider(layout->parentWidget(), trOp(e.attribute("name")), trOp(e.attribute("low")),
                                 trOp(e.attribute("high")), e.attribute("unit"), minimum, maximum,
                                 HDRSlider::AUTOMATIC_STEP, e.attribute("grating").toUInt(), true,
                                 trOp(e.attribute("style")), false);
    slider->setFixedWidth(239);
    slider->setToolTip(wrapTooltip(trOp(e.attribute("tooltip"))));
    // A texture slider stays hidden and the tall button stands in for it; a slider that is not
    // shown is also disabled.
    slider->setVisible(shown && !texture);
    slider->SetEnabled(shown);
    slider->SetRadiusMode(e.attribute("isradius") == "1");
    const float def = attrF(e, "default");
    slider->SetCenterValueF(def);
    // The reset target is read back from the slider rather than taken from def, so reset returns
    // to whatever value the slider stored.
    slider->SetResetToValueF(slider->GetCenterValueF());
    if (!texture)
        row->addWidget(button);
    row->addWidget(slider);
    layout->addLayout(row);
    connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
    set.m_aSliders.append(slider);
}

QVector<SParameter> HDRPostProcessingDockWidget::PageDefaults(const QDomElement &, const SParameterSet &set)
{
    // Parameters follow a fixed order (sliders, positions, lines, splines, colours, layers,
    // geometries), which differs from BuildPage's build order, where layers come first.
    QVector<SParameter> params;
    // The returned pointer addresses the last element and is valid only until the next append,
    // which may reallocate; every caller writes through it at once.
    const auto add = [&params](int type) -> float * {
        params.append(SParameter());
        params.last().m_eType = type;
        return params.last().m_pfValues;
    };
    for (HDRSlider *slider : set.m_aSliders)
        add(SParameter::SLIDER)[0] = slider->GetCenterValueF();
    // The pickers hold their defaults after the page has set them up.
    const auto pickers = [&](const QVarLengthArray<HDRPositionPicker *, 256> &kind, int type) {
        for (const HDRPositionPicker *picker : kind)
            picker->GetValues(add(type));
    };
    pickers(set.m_aPositions, SParameter::POSITION);
    pickers(set.m_aLines, SParameter::LINE);
    pickers(set.m_aSplines, SParameter::SPLINE);
    pickers(set.m_aColors, SParameter::COLOR);
    for (int i = 0; i < set.m_aCombos.size(); ++i) {
        float *v = add(SParameter::LAYER);
        // Only the opacity slot is set: 100, the value the layer's spin box starts at.
        v[1] = 100.0f;
    }
    pickers(set.m_aGeometries, SParameter::GEOMETRY);
    return params;
}

