// The position, line, curve, colour and geometry pickers of the parameter
// pages: how they are built from the catalogue, how an operator's values are
// loaded into them and how their edits reach the chain.
#include "gui/base/hdrtooltip.h"
#include "gui/postprocessing/hdrcatalogueelement.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

using ppcatalogue::attrF;
using ppcatalogue::shownFlag;
using ppcatalogue::trOp;

// The values of a picker kind that count for a change.
int comparedValues(int type)
{
    // Positions, lines and splines store points as x,y pairs, as LoadPickerParameter reads them.
    // So 2 covers one point, 4 covers a line's two points and 12 a spline's six. A colour is
    // compared up to index 4, covering the r,g,b it loads from slots 2..4.
    switch (type) {
    case SParameter::POSITION:
        return 2;
    case SParameter::LINE:
        return 4;
    case SParameter::SPLINE:
        return 12;
    case SParameter::COLOR:
        return 5;
    default:
        return HDRPositionPicker::VALUES;
    }
}

} // namespace

// The name and tooltip come from the catalogue element. When the element is not flagged as shown,
// the picker is both hidden and disabled. It is parented to the layout's widget and added to the
// layout.
HDRPositionPicker *HDRPostProcessingDockWidget::NewPicker(QVBoxLayout *layout, int mode, const QDomElement &e,
                                                          bool translatedName)
{
    const bool shown = shownFlag(e);
    const QString name = translatedName ? trOp(e.attribute("name")) : e.attribute("name");
    auto *picker = new HDRPositionPicker(static_cast<HDRPositionPicker::EMode>(mode), name, layout->parentWidget());
    picker->setFixedWidth(253);
    picker->setToolTip(HDRToolTipText(trOp(e.attribute("tooltip"))));
    picker->setVisible(shown);
    picker->setEnabled(shown);
    layout->addWidget(picker);
    return picker;
}

// The order in which pickers are appended to the set's lists matters. StorePickerValue and
// LoadPickerParameter use a picker's place in its list as parameter number j. An unknown tag
// returns without creating or connecting anything.
void HDRPostProcessingDockWidget::AddPickerRow(QVBoxLayout *layout, const char *tag, const QDomElement &e,
                                               SParameterSet &set)
{
    HDRPositionPicker *picker = nullptr;
    if (qstrcmp(tag, "line") == 0) {
        picker = NewPicker(layout, HDRPositionPicker::eLine, e, true);
        // The last argument chooses the point: 0 for the first end of the line, 1 for the second.
        picker->SetDefaultValue(attrF(e, "x1"), attrF(e, "y1"), 0u);
        picker->SetDefaultValue(attrF(e, "x2"), attrF(e, "y2"), 1u);
        picker->ResetToDefaultValues();
        set.m_aLines.append(picker);
    } else if (qstrcmp(tag, "position") == 0) {
        picker = NewPicker(layout, HDRPositionPicker::ePosition, e, true);
        picker->SetPositionType(e.attribute("type").toUInt());
        picker->SetDefaultValue(attrF(e, "x"), attrF(e, "y"), 0u);
        picker->ResetToDefaultValues();
        set.m_aPositions.append(picker);
    } else if (qstrcmp(tag, "spline") == 0) {
        picker = NewPicker(layout, HDRPositionPicker::eSpline, e, true);
        // Category 1 selects the effect mode; any other value, a missing one included, gives
        // gradation. Splines take their default through SetSplineMode, without
        // ResetToDefaultValues.
        const auto mode = e.attribute("category").toInt() == 1 ? HDRPositionPicker::eSplEffect
                                                                : HDRPositionPicker::eSplGradation;
        picker->SetSplineMode(mode, e.attribute("default").toUInt());
        set.m_aSplines.append(picker);
    } else if (qstrcmp(tag, "color") == 0) {
        picker = NewPicker(layout, HDRPositionPicker::eColor, e, true);
        // For colour, the three arguments are the r, g and b attributes.
        picker->SetDefaultValue(attrF(e, "r"), attrF(e, "g"), attrF(e, "b"));
        picker->ResetToDefaultValues();
        set.m_aColors.append(picker);
    } else {
        return;
    }
    connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
}

void HDRPostProcessingDockWidget::AddGeometryPicker(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set)
{
    // Shaped masks come with presets only: the picker is never shown.
    HDRPositionPicker *picker = NewPicker(layout, HDRPositionPicker::eGeometry, e, false);
    picker->hide();
    // Every point starts at 0,0 until a preset loads real values.
    for (unsigned i = 0; i < static_cast<unsigned>(HDRPositionPicker::POINTS); ++i)
        picker->SetDefaultValue(0.0f, 0.0f, i);
    picker->ResetToDefaultValues();
    connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
    set.m_aGeometries.append(picker);
}

// Turns the control's place j among pickers of its kind into the operator's parameter index. It
// returns a pointer into that parameter's value array, or null when the index is out of range or
// the parameter has another kind.
float *HDRPostProcessingDockWidget::OperatorParameter(SOperator &op, int type, int j) const
{
    const int index = ParameterIndex(FindOperatorListItemIdx(op.m_uiId), type, j);
    // Only a parameter that exists and has the control's kind is touched.
    if (index < 0 || index >= op.m_vecParameters.size() || op.m_vecParameters[index].m_eType != type)
        return nullptr;
    return op.m_vecParameters[index].m_pfValues;
}

// Finds which list of the set holds sender, and uses the sender's place in that list as j. It
// returns false when sender belongs to none of the lists or the parameter is missing; *changed is
// written only when the parameter is found. Only when a compared value differs does it copy the
// picker's values into the operator.
bool HDRPostProcessingDockWidget::StorePickerValue(const QObject *sender, const SParameterSet &set, SOperator &op,
                                                   bool *changed)
{
    const struct
    {
        const QVarLengthArray<HDRPositionPicker *, 256> &pickers;
        int type;
    } kinds[] = {{set.m_aPositions, SParameter::POSITION},
                 {set.m_aLines, SParameter::LINE},
                 {set.m_aSplines, SParameter::SPLINE},
                 {set.m_aColors, SParameter::COLOR},
                 {set.m_aGeometries, SParameter::GEOMETRY}};
    for (const auto &kind : kinds) {
        const auto found = std::find(kind.pickers.begin(), kind.pickers.end(), sender);
        if (found == kind.pickers.end())
            continue;
        float *v = OperatorParameter(op, kind.type, static_cast<int>(found - kind.pickers.begin()));
        if (!v)
            return false;
        const float *values = (*found)->Values();
        // Any difference counts; a NaN stored in a preset always does.
        const int n = comparedValues(kind.type);
        *changed = false;
        for (int i = 0; i < n && !*changed; ++i)
            *changed = !(v[i] == values[i]);
        if (*changed)
            (*found)->GetValues(v);
        return true;
    }
    return false;
}

// Copies parameter p into the j-th picker of its kind. Point i is read from v[2i] and v[2i+1]; for
// a line, v[0],v[1] is point 0 and v[2],v[3] is point 1. A colour takes v[2..4]. When j lies
// beyond the list, nothing is loaded or redrawn.
void HDRPostProcessingDockWidget::LoadPickerParameter(const SParameter &p, int j, const SParameterSet &set)
{
    const float *v = p.m_pfValues;
    const auto load = [&](const QVarLengthArray<HDRPositionPicker *, 256> &pickers, int points) {
        if (j >= pickers.size())
            return static_cast<HDRPositionPicker *>(nullptr);
        HDRPositionPicker *picker = pickers[j];
        for (int i = 0; i < points; ++i)
            picker->SetPos(v[2 * i], v[2 * i + 1], static_cast<unsigned>(i));
        return picker;
    };
    HDRPositionPicker *picker = nullptr;
    switch (p.m_eType) {
    case SParameter::POSITION:
        picker = load(set.m_aPositions, 1);
        break;
    case SParameter::LINE:
        picker = load(set.m_aLines, 2);
        break;
    case SParameter::SPLINE:
        picker = load(set.m_aSplines, 6);
        if (picker)
            picker->RefreshComboBox();
        break;
    case SParameter::COLOR:
        if (j < set.m_aColors.size()) {
            picker = set.m_aColors[j];
            picker->SetColor(v[2], v[3], v[4]);
        }
        break;
    case SParameter::GEOMETRY:
        picker = load(set.m_aGeometries, HDRPositionPicker::POINTS);
        break;
    default:
        break;
    }
    if (picker)
        picker->UpdateDisplay();
}

// The chain is handed to position, line, spline and geometry pickers in every set. Colour pickers
// are left out of this loop.
void HDRPostProcessingDockWidget::UpdatePickers(CPostProcessing *chain)
{
    for (const SParameterSet &set : m_aParameterSets)
        for (const auto *pickers : {&set.m_aPositions, &set.m_aLines, &set.m_aSplines, &set.m_aGeometries})
            for (HDRPositionPicker *picker : *pickers) {
                picker->UpdateExposureSeries();
                picker->SetPostProcessing(chain);
            }
}
