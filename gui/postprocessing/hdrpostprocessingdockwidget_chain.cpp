// The change path of the post-processing dock and its operator stack: how
// control changes reach the current chain and how the chain list follows it.
#include "gui/base/hdrcollapsible.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrdockcontrolindex.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QIcon>
#include <QStackedWidget>

#include <cmath>

namespace {

// Slider values and blend modes count as changed from 0.002, opacity from 0.001.
constexpr float SLIDER_THRESHOLD = 0.002f;
constexpr float OPACITY_THRESHOLD = 0.001f;

// True only for a number from 0 up to but not including 32. The self-comparison is false only for
// NaN, so a NaN mode fails the test. For example, 3.0 passes, while -1.0 and 40.0 fail.
bool isComboMode(float stored)
{
    return stored == stored && stored >= 0.0f && stored < 32.0f;
}

} // namespace

// Returns the position in page k's default list of the j-th parameter of the given type, counting
// only entries of that type. Returns -1 for a bad page, a negative j, or too few entries of that
// type. Example: with types [SLIDER, LAYER, SLIDER], asking for SLIDER with j=1 gives index 2.
int HDRPostProcessingDockWidget::ParameterIndex(int k, int type, int j) const
{
    if (k < 0 || k >= m_aPageDefaults.size() || j < 0)
        return -1;
    // Because && short-circuits, rank advances only on entries whose type matches.
    int rank = 0;
    const QVector<SParameter> &defaults = m_aPageDefaults[k];
    for (int i = 0; i < defaults.size(); ++i)
        if (defaults[i].m_eType == type && rank++ == j)
            return i;
    return -1;
}

bool HDRPostProcessingDockWidget::RowChecked(int row) const
{
    // An out-of-range row yields a null item, so the method returns false.
    const QListWidgetItem *item = m_pChainList->item(row);
    return item && item->checkState() == Qt::Checked;
}

void HDRPostProcessingDockWidget::ChainChanged()
{
    // Runs even without a chain: the update signal is emitted regardless.
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->m_bChanged = true;
    emit updateCurrentPostProcessing();
}

// ---- Change path -------------------------------------------------------------------

bool HDRPostProcessingDockWidget::StoreSenderValue(const QObject *sender, const SParameterSet &set, SOperator &op,
                                                   bool *changed)
{
    // Finds the page control that sent the change and writes its value into op. Sliders are tried
    // first, then layer combos or opacity boxes, then the picker handling. Returns false when op
    // lacks the matching parameter and true when the value was handled. *changed reports whether a
    // stored value moved past its threshold.
    const auto parameter = [&](int type, int j) { return OperatorParameter(op, type, j); };
    // The sender's index among the sliders is also the rank of its SLIDER parameter in op.
    int j = DockControlIndex(set.m_aSliders, sender);
    if (j >= 0) {
        float *v = parameter(SParameter::SLIDER, j);
        if (!v)
            return false;
        const float value = set.m_aSliders[j]->GetValueF();
        *changed = !(std::fabs(v[0] - value) < SLIDER_THRESHOLD);
        if (*changed)
            v[0] = value;
        return true;
    }
    // A layer is edited through two widgets at the same index, a mode combo and an opacity box.
    // Either one leads to the same two-value store.
    j = DockControlIndex(set.m_aCombos, sender);
    if (j < 0)
        j = DockControlIndex(set.m_aOpacities, sender);
    if (j >= 0) {
        float *v = parameter(SParameter::LAYER, j);
        if (!v)
            return false;
        // Both values are read together, so a combo change also re-stores the current opacity, and
        // an opacity change re-stores the mode.
        const float opacity = static_cast<float>(set.m_aOpacities[j]->value());
        // A mode the combo does not offer (from a preset) survives opacity edits.
        const bool keepMode = sender == set.m_aOpacities[j] && !isComboMode(v[0]);
        const float mode = keepMode ? v[0] : set.m_aCombos[j]->currentData().toFloat();
        *changed = !(std::fabs(v[0] - mode) < SLIDER_THRESHOLD) || !(std::fabs(v[1] - opacity) < OPACITY_THRESHOLD);
        if (*changed) {
            v[0] = mode;
            v[1] = opacity;
        }
        // The icons of every row are refreshed after any layer edit, even an unchanged one.
        updateAllLayerIcons();
        return true;
    }
    // A sender that is neither a slider nor a layer control goes to the picker code, whose result
    // is passed through.
    return StorePickerValue(sender, set, op, changed);
}

void HDRPostProcessingDockWidget::parameterValueChanged()
{
    // Slot for every page control. It does nothing without a chain, rows, or a page for the
    // current row.
    if (m_pChainList->count() == 0 || !m_pCurrentPostProcessing)
        return;
    const int row = m_pChainList->currentRow();
    if (!RowHasPage(row))
        return;
    SOperator &op = m_pCurrentPostProcessing->m_vecOperators[row];
    bool changed = false;
    // The parameter set is picked by the row operator's catalogue index, the same index that
    // selects the page in the page stack.
    if (!StoreSenderValue(sender(), m_aParameterSets[FindOperatorListItemIdxByRow(row)], op, &changed))
        return;
    // An unchecked operator keeps the new value but causes no recalculation.
    if (!RowChecked(row))
        return;
    // A change within the thresholds still emits the update, but leaves m_bChanged as it was.
    if (changed)
        m_pCurrentPostProcessing->m_bChanged = true;
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::LoadOperatorIntoPage(const SOperator &op, const SParameterSet &set)
{
    // One counter per type 0..6 gives each parameter its rank within its type, which is also its
    // widget index in the set. Types outside that range are skipped and advance no counter.
    int counters[7] = {};
    for (const SParameter &p : op.m_vecParameters) {
        if (p.m_eType < 0 || p.m_eType > 6)
            continue;
        const int j = counters[p.m_eType]++;
        if (p.m_eType == SParameter::SLIDER && j < set.m_aSliders.size()) {
            set.m_aSliders[j]->SetResetToValueF(p.m_pfValues[0]);
        } else if (p.m_eType == SParameter::LAYER && j < set.m_aCombos.size()) {
            QComboBox *combo = set.m_aCombos[j];
            // Blocked so that loading does not pass back through parameterValueChanged.
            const QSignalBlocker comboBlocker(combo);
            // A mode outside the combo range becomes -1 and is then looked up like any other
            // value.
            const int mode = isComboMode(p.m_pfValues[0]) ? static_cast<int>(p.m_pfValues[0]) : -1;
            // An unknown mode leaves the combo on its last entry.
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                if (combo->itemData(i).isValid() && combo->itemData(i).toInt() == mode)
                    break;
            }
            // The opacity box is blocked as well, so the pair loads without emitting.
            const QSignalBlocker spinBlocker(set.m_aOpacities[j]);
            set.m_aOpacities[j]->setValue(p.m_pfValues[1]);
        } else {
            // This branch also receives sliders and layers whose rank exceeds the number of
            // widgets. They are passed with their rank.
            LoadPickerParameter(p, j, set);
        }
    }
}

void HDRPostProcessingDockWidget::selectOperator(int row)
{
    // A negative row coming from the list itself is ignored. A direct call with -1 falls through
    // and hides the page.
    if (sender() == m_pChainList && row < 0)
        return;
    if (m_pChainList->count() > 0 && RowHasPage(row)) {
        const int k = FindOperatorListItemIdxByRow(row);
        m_pPageStack->setCurrentIndex(k);
        m_pPageStack->show();
        {
            const QSignalBlocker blocker(m_pChainList);
            // Blocked so that selecting the row does not re-enter through the list's signals.
            m_pChainList->setCurrentRow(row);
        }
        // Values are loaded after the page is shown and the row is selected.
        LoadOperatorIntoPage(m_pCurrentPostProcessing->m_vecOperators[row], m_aParameterSets[k]);
    } else {
        // An operator that does not match its catalogue entry has no page.
        m_pPageStack->hide();
        if (row >= 0 && row < m_pChainList->count()) {
            const QSignalBlocker blocker(m_pChainList);
            m_pChainList->setCurrentRow(row);
        }
    }
    // Every selection refreshes the check-state snapshot used by operatorItemChanged.
    RememberCheckStates();
    Resize();
}

void HDRPostProcessingDockWidget::RememberCheckStates()
{
    // Keeps one entry per row, so operatorItemChanged can tell a real check toggle from other item
    // changes.
    m_aCheckStates.clear();
    for (int i = 0; i < m_pChainList->count(); ++i)
        m_aCheckStates.append(RowChecked(i));
}

// Makes chain current and rebuilds the list from it. First the dock's greyscale and film settings
// are pushed into the chain. Then the list is cleared, one row is added per operator, names and
// check states are synced, the pickers are updated, and row 0 is selected.
void HDRPostProcessingDockWidget::SetCurrentPostProcessing(CPostProcessing *chain)
{
    SetTitle(tr("Expertenmodus") + ": " + (chain ? chain->GetDisplayName() : QString()));
    SetHighlighted(false);
    m_pCurrentPostProcessing = chain;
    if (chain) {
        chain->SetGreyScaleColor(m_pGreyScaleHueSlider->GetValueF());
        chain->SetGreyScaleSaturation(m_pGreyScaleIntensitySlider->GetValueF());
        chain->SetFilmTyp(GetFilmTypeIndex());
    }
    {
        const QSignalBlocker blocker(m_pChainList);
        // Cleared with signals blocked, so no selection slot runs on a half-built list.
        m_pChainList->clear();
    }
    if (!chain) {
        m_pPageStack->hide();
        RememberCheckStates();
        updateListHeader();
        return;
    }
    const int count = static_cast<int>(chain->m_vecOperators.size());
    for (int i = 0; i < count; ++i) {
        QListWidgetItem *catalogueItem = FindOperatorListItem(chain->m_vecOperators[i].m_uiId);
        // An operator the dock does not offer (an imported preset may hold
        // one) gets a plain row of its own, not the first catalogue entry's.
        if (catalogueItem && catalogueItem->data(Qt::UserRole).toUInt() != chain->m_vecOperators[i].m_uiId)
            catalogueItem = nullptr;
        // A null item makes addOperator build a plain row from the operator at index count(). Rows
        // are appended in order, so that index equals i.
        addOperator(catalogueItem, false);
    }
    for (int j = 0; j < count; ++j) {
        SOperator &op = chain->m_vecOperators[j];
        QListWidgetItem *row = m_pChainList->item(j);
        if (!row)
            continue;
        // Only a catalogue row names the operator; a plain row keeps its name.
        if (RowHasPage(j))
            op.m_strName = row->text();
        // Rows are added checked. Inactive operators are unchecked with signals blocked, so
        // operatorItemChanged does not flag the chain.
        if (!op.m_bActive) {
            const QSignalBlocker blocker(m_pChainList);
            row->setCheckState(Qt::Unchecked);
        }
    }
    UpdatePickers(chain);
    // With zero operators, RowHasPage is not reached and the page stack is hidden.
    selectOperator(0);
    updateListHeader();
}

// ---- Operator stack ------------------------------------------------------------------

SOperator HDRPostProcessingDockWidget::CatalogueCopy(int k) const
{
    // Returns catalogue entry k switched active and with no parameters, for the caller to fill. k
    // must be a valid catalogue index.
    SOperator op = m_vecCatalogue[k];
    op.m_bActive = true;
    op.m_bPano = false; // only the catalogue copy carries it
    op.m_vecParameters.clear();
    return op;
}

SOperator HDRPostProcessingDockWidget::NewOperator(int k) const
{
    // A fresh operator carries page k's default parameters.
    SOperator op = CatalogueCopy(k);
    op.m_vecParameters = m_aPageDefaults[k];
    return op;
}

void HDRPostProcessingDockWidget::addNewOperator(QListWidgetItem *catalogueItem)
{
    if (!catalogueItem || !m_pCurrentPostProcessing || m_vecCatalogue.isEmpty())
        return;
    // The catalogue index comes from the operator id stored under Qt::UserRole.
    const int k = FindOperatorListItemIdx(catalogueItem->data(Qt::UserRole).toUInt());
    // The operator is appended before its row, so the row selected by addOperator already has an
    // operator behind it.
    m_pCurrentPostProcessing->m_vecOperators.append(NewOperator(k));
    addOperator(catalogueItem, true);
    ChainChanged();
    updateListHeader();
}

QListWidgetItem *HDRPostProcessingDockWidget::addOperator(QListWidgetItem *item, bool select)
{
    // Appends a checkable row that starts checked, either as a copy of item or as a plain row.
    // With select, the row becomes current. Returns the new row.
    QListWidgetItem *row = nullptr;
    if (item) {
        row = new QListWidgetItem(*item);
    } else {
        // No catalogue entry: a plain row naming the operator, or its kernel.
        const int index = m_pChainList->count();
        // A plain row describes the operator at index count(), so that operator must already be in
        // the chain. If it is not, the row gets empty text and id 0.
        const auto &ops = m_pCurrentPostProcessing->m_vecOperators;
        QString text;
        if (index < ops.size())
            text = ops[index].m_strName.isEmpty()
                       ? ops[index].m_strKernel
                       : QCoreApplication::translate("PPOperators.xml", ops[index].m_strName.toUtf8().constData());
        row = new QListWidgetItem(text);
        row->setData(Qt::UserRole, index < ops.size() ? ops[index].m_uiId : 0u);
    }
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    {
        const QSignalBlocker blocker(m_pChainList);
        // Checked with signals blocked, so operatorItemChanged does not run before the check
        // states are remembered.
        row->setCheckState(Qt::Checked);
        m_pChainList->addItem(row);
    }
    if (select) {
        selectOperator(m_pChainList->count() - 1);
    }
    RememberCheckStates();
    updateAllLayerIcons();
    return row;
}

void HDRPostProcessingDockWidget::copyOperator(QListWidgetItem *rowItem)
{
    const int row = m_pChainList->row(rowItem);
    // rowItem must be in the list and have an operator at its row.
    if (!m_pCurrentPostProcessing || row < 0 || row >= m_pCurrentPostProcessing->m_vecOperators.size())
        return;
    SOperator copy = m_pCurrentPostProcessing->m_vecOperators[row];
    // An operator with a page is rebuilt from its catalogue entry plus its current parameters, so
    // the catalogue-only fields are reset as CatalogueCopy sets them.
    if (RowHasPage(row)) {
        copy = CatalogueCopy(FindOperatorListItemIdxByRow(row));
        copy.m_vecParameters = m_pCurrentPostProcessing->m_vecOperators[row].m_vecParameters;
    }
    // An operator without its own page is duplicated as it is.
    copy.m_bActive = true;
    m_pCurrentPostProcessing->m_vecOperators.append(copy);
    // The new row copies rowItem, so it shows the source row's text and id.
    addOperator(rowItem, true);
    ChainChanged();
    updateListHeader();
}

void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem *rowItem)
{
    const int row = m_pChainList->row(rowItem);
    // This also covers a rowItem that is not in the list, where the row is -1.
    if (!RowHasPage(row))
        return;
    const int k = FindOperatorListItemIdxByRow(row);
    SOperator &op = m_pCurrentPostProcessing->m_vecOperators[row];
    const QVector<SParameter> &defaults = m_aPageDefaults[k];
    // Parameters are reset position by position, only where the types agree. Example: op [SLIDER,
    // LAYER] against defaults [SLIDER, SLIDER] resets only index 0.
    for (int i = 0; i < op.m_vecParameters.size() && i < defaults.size(); ++i)
        if (op.m_vecParameters[i].m_eType == defaults[i].m_eType)
            op.m_vecParameters[i] = defaults[i];
    LoadOperatorIntoPage(op, m_aParameterSets[k]);
    updateAllLayerIcons();
    // Only an active operator triggers a recalculation.
    if (RowChecked(row))
        ChainChanged();
    updateListHeader();
}

bool HDRPostProcessingDockWidget::Ask(const QString &title, const QString &text)
{
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet("QPushButton{min-width:50px; min-height: 20px}");
    box.exec();
    // True only when the yes button closed the modal box.
    return box.YesClicked();
}

void HDRPostProcessingDockWidget::removeOperator(QListWidgetItem *rowItem)
{
    const int row = m_pChainList->row(rowItem);
    if (row < 0 || !m_pCurrentPostProcessing)
        return;
    if (!Ask(tr("Operator entfernen"), tr("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(rowItem->text())))
        return;
    // Read before the row is deleted, because RowChecked needs the item.
    const bool wasChecked = RowChecked(row);
    {
        const QSignalBlocker blocker(m_pChainList);
        // takeItem detaches the row and delete frees it. The blocker keeps the removal from
        // reaching the list's slots.
        delete m_pChainList->takeItem(row);
    }
    // The operator at the same index goes too, keeping rows and operators aligned.
    if (row < m_pCurrentPostProcessing->m_vecOperators.size())
        m_pCurrentPostProcessing->m_vecOperators.remove(row);
    if (m_pChainList->count() == 0)
        m_pPageStack->hide();
    else
        selectOperator(m_pChainList->currentRow() < 0 ? 0 : m_pChainList->currentRow());
    RememberCheckStates();
    // Only removing an active operator triggers a recalculation.
    if (wasChecked)
        ChainChanged();
    updateListHeader();
}

void HDRPostProcessingDockWidget::removeAllOperators()
{
    if (Ask(tr("Alle Operatoren entfernen"), tr("Sollen alle Operatoren aus der Liste entfernt werden?")))
        clearOperatorList();
}

void HDRPostProcessingDockWidget::clearOperatorList()
{
    {
        const QSignalBlocker blocker(m_pChainList);
        // Rows are removed from the end, so each lower index stays valid while the operator at the
        // same index is removed.
        for (int r = m_pChainList->count() - 1; r >= 0; --r) {
            delete m_pChainList->takeItem(r);
            if (m_pCurrentPostProcessing && r < m_pCurrentPostProcessing->m_vecOperators.size())
                m_pCurrentPostProcessing->m_vecOperators.remove(r);
        }
    }
    m_pPageStack->hide();
    // ChainChanged runs even when the list was already empty.
    ChainChanged();
    RememberCheckStates();
    updateListHeader();
}

void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem *rowItem)
{
    const int r = m_pChainList->row(rowItem);
    if (r < 0 || !m_pCurrentPostProcessing || r >= m_pCurrentPostProcessing->m_vecOperators.size())
        return;
    const bool checked = rowItem->checkState() == Qt::Checked;
    m_pCurrentPostProcessing->m_vecOperators[r].m_bActive = checked;
    // A row with no snapshot entry counts as changed. Other item edits, such as icons or tooltips,
    // leave the check state equal to the snapshot and trigger nothing.
    if (r >= m_aCheckStates.size() || m_aCheckStates[r] != checked)
        ChainChanged();
    if (r < m_aCheckStates.size())
        m_aCheckStates[r] = checked;
    updateListHeader();
}

void HDRPostProcessingDockWidget::operatorOrderChanged()
{
    if (!m_pCurrentPostProcessing)
        return;
    // OldIndexList[i] is the old chain index of row i. Example: old [A,B,C] with OldIndexList
    // [2,0,1] becomes [C,A,B].
    const QVector<SOperator> old = m_pCurrentPostProcessing->m_vecOperators;
    QVector<SOperator> reordered;
    for (int i = 0; i < m_pChainList->count() && i < _QListWidget::OldIndexList.size(); ++i) {
        const unsigned int from = _QListWidget::OldIndexList[i];
        // Out-of-range indices are skipped, which makes the size test below reject the result.
        if (from < static_cast<unsigned int>(old.size()))
            reordered.append(old[from]);
    }
    // A list that does not describe the chain leaves it alone.
    if (reordered.size() != old.size())
        return;
    m_pCurrentPostProcessing->m_vecOperators = reordered;
    RememberCheckStates();
    // Only a checked current row triggers a recalculation.
    if (RowChecked(m_pChainList->currentRow()))
        ChainChanged();
}

void HDRPostProcessingDockWidget::updateListHeader()
{
    // Each header shows a count. The filter header shows visible/total and the chain title shows
    // checked/total, for example (3/5).
    m_sTonemappingHeader = tr("Tonemapping") + QString(" (%1)").arg(m_pTonemappingList->count());
    int shown = 0;
    for (int i = 0; i < m_pFilterList->count(); ++i)
        shown += !m_pFilterList->item(i)->isHidden();
    m_sFilterHeader = tr("Post-Processing Filter") + QString(" (%1/%2)").arg(shown).arg(m_pFilterList->count());
    int checked = 0;
    for (int i = 0; i < m_pChainList->count(); ++i)
        checked += RowChecked(i);
    m_pChainGroupBox->setTitle(tr("gewählte Filter") + QString(" (%1/%2)").arg(checked).arg(m_pChainList->count()));
    if (m_pTonemappingSection)
        m_pTonemappingSection->SetHeader(m_sTonemappingHeader);
    if (m_pPostProcessSection)
        m_pPostProcessSection->SetHeader(m_sFilterHeader);
}

void HDRPostProcessingDockWidget::updateAllLayerIcons()
{
    if (!m_pCurrentPostProcessing)
        return;
    // Blocked so that icon and tooltip changes do not reach operatorItemChanged.
    const QSignalBlocker blocker(m_pChainList);
    for (int r = 0; r < m_pChainList->count(); ++r)
        setOperatorLayerIcon(m_pChainList->item(r), m_pCurrentPostProcessing->GetLayerIconIndex(r));
}

void HDRPostProcessingDockWidget::setOperatorLayerIcon(QListWidgetItem *item, int state)
{
    if (!item)
        return;
    QString icon = "Layer_xx_impossible";
    QString text = tr("nicht verfügbar");
    // State 0 means normal and states 1 to 3 mean active. Any other state keeps the first icon and
    // text.
    if (state == 0) {
        icon = "Layer_00_normal";
        text = tr("normal");
    } else if (state >= 1 && state <= 3) {
        icon = "Layer_01_lighten";
        text = tr("aktiv");
    }
    item->setIcon(QIcon::fromTheme(icon));
    const int k = FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt());
    // k values at or past the catalogue's end get an empty kernel name in the tooltip.
    const QString kernel = k < m_vecCatalogue.size() ? m_vecCatalogue[k].m_strKernel : QString();
    item->setToolTip("<H3><p>" + tr("Layer Effekt: ") + text + " - " +
                     QCoreApplication::translate("PPOperators.xml", ("tooltip " + kernel).toUtf8().constData()) +
                     "</p></H3><p></p>");
}

void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem *item)
{
    // The tooltip is set on the whole list that sent the signal, not on the item.
    auto *list = qobject_cast<QListWidget *>(sender());
    if (!item || !list || m_vecCatalogue.isEmpty())
        return;
    const QString kernel = m_vecCatalogue[FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt())].m_strKernel;
    list->setToolTip("<H3><p>" +
                     QCoreApplication::translate("PPOperators.xml", ("tooltip " + kernel).toUtf8().constData()) +
                     "</p></H3><p></p>");
}
