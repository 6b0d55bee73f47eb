#include "gui/postprocessing/hdrpresetcombinewindow.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "model/postprocessing.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int RESULT_WIDTH = 596;
constexpr int RESULT_HEIGHT = 320;

QString UserFile(const char *name)
{
    return PL_UserDataFolder() + QLatin1Char('/') + QLatin1String(name);
}

// A tile that only previews: no buttons, a click marks nothing.
void MakePreviewOnly(HDRPresetGroupBox *tile)
{
    tile->m_pLabel->m_bHighlightable = false;
    tile->HideAllButtons();
}

// Shows the preset of the file at path in the tile. Where that file could not
// be written (the disk had no room), the tile holds the chain from memory
// instead of the empty one a missing file reads as.
void ShowPreset(HDRPresetGroupBox *tile, const QString &path, const CPostProcessing &chain, bool bFileHoldsIt)
{
    tile->SetSettingsPath(path);
    if (!bFileHoldsIt) {
        CPostProcessing &shown = *tile->m_pPostProcessing;
        shown.m_vecOperators = chain.m_vecOperators;
        shown.m_strDisplayName = chain.m_strDisplayName;
        shown.m_strCategory = chain.m_strCategory;
        shown.m_uiTimeStamp = chain.m_uiTimeStamp;
        tile->setTitle(shown.GetDisplayNameWithCategory());
    }
    tile->HideAllButtons();
    tile->UpdatePostProcessingInternal();
}

} // namespace

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget *parent, HDRPresetsDockWidget *presets)
    : HDRInfoDialog(parent)
    , m_pPresetsDock(presets)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("PresetCombine"), QIcon()));
    setWindowTitle(tr("Voreinstellungen kombinieren"));
    auto *outer = new QVBoxLayout;
    MainLayout()->addLayout(outer);
    outer->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("combine_addition"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);
    pageLayout->setSpacing(20);
    page->setStyleSheet(
        CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }")));

    auto *first = new QHBoxLayout;
    pageLayout->addLayout(first);
    const auto column = [&](QComboBox *&combo, HDRPresetGroupBox *&tile, const char *comboTip, const char *tileTip) {
        auto *v = new QVBoxLayout;
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        combo = new QComboBox(page);
        combo->setToolTip(HDRToolTipText(tr(comboTip)));
        combo->setMaxVisibleItems(15);
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);
        row->addWidget(combo);
        v->addLayout(row);
        tile = new HDRPresetGroupBox(page);
        tile->setToolTip(HDRToolTipText(tr(tileTip)));
        v->addWidget(tile);
        first->addLayout(v);
    };
    column(m_pComboA, m_pTileA, "PostProcessing Preset A", "tooltip Preset Groupbox A");
    first->addSpacing(10);
    auto *plus = new QLabel(page);
    plus->setPixmap(QIcon::fromTheme(QStringLiteral("PresetCombineAdd"), QIcon()).pixmap(32, 32));
    plus->setAlignment(Qt::AlignCenter);
    first->addWidget(plus);
    first->addSpacing(10);
    column(m_pComboB, m_pTileB, "PostProcessing Preset B", "tooltip Preset Groupbox B");

    auto *second = new QHBoxLayout;
    second->setAlignment(Qt::AlignCenter);
    pageLayout->addLayout(second);
    m_pResultTile = new HDRPresetGroupBox(page);
    m_pResultTile->setToolTip(HDRToolTipText(tr("tooltip Preset Groupbox Result")));
    m_pResultTile->m_pLabel->SetFixedSize(RESULT_WIDTH, RESULT_HEIGHT);
    second->addWidget(m_pResultTile);
    for (HDRPresetGroupBox *tile : {m_pTileA, m_pTileB, m_pResultTile})
        MakePreviewOnly(tile);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    outer->addWidget(m_pTabWidget);
    m_pTabWidget->addTab(page, tr("Addieren"));
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    outer->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    buttons->addWidget(new QWidget(this));
    m_pCombineButton = new QPushButton(tr("Kombinieren"), this);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    for (auto [button, tip] : {std::pair{m_pCombineButton, "Kombinieren ausführen"},
                               std::pair{m_pCancelButton, "Kombinieren abbrechen"}}) {
        button->setFixedSize(106, 34);
        button->setToolTip(HDRToolTipText(tr(tip)));
        buttons->addWidget(button);
    }
    connect(m_pCombineButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    m_pCombineButton->setFocus(Qt::OtherFocusReason);
    CreateInfoArea();
}

QString HDRPresetCombineWindow::TempPathA()
{
    return UserFile("_tempA.ini");
}

QString HDRPresetCombineWindow::TempPathB()
{
    return UserFile("_tempB.ini");
}

void HDRPresetCombineWindow::showEvent(QShowEvent *event)
{
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->SetSavedText(g_pInfoDockWidget->CurrentText());
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);
    m_sNewPresetPath = m_pPresetsDock->createNewPresetFilePath();
    m_bConfirmed = false;
    m_pComboA->blockSignals(true);
    m_pComboB->blockSignals(true);
    m_pComboA->clear();
    m_pComboB->clear();
    int preselection = 0;
    const QVector<HDRPresetGroupBox *> &tiles = m_pPresetsDock->m_vecPresetGroupBoxes;
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles[i]->IsLabelHighlighted())
            preselection = i;
        m_pComboA->addItem(tiles[i]->title());
        m_pComboB->addItem(tiles[i]->title());
    }
    m_pComboA->setCurrentIndex(preselection);
    m_pComboA->blockSignals(false);
    m_pComboB->blockSignals(false);
    presetSelected(-1);
    m_pComboA->setFixedWidth(m_pTileA->width());
    m_pComboB->setFixedWidth(m_pTileB->width());
    HDRInfoDialog::showEvent(event);
}

void HDRPresetCombineWindow::presetSelected(int)
{
    const QVector<HDRPresetGroupBox *> &tiles = m_pPresetsDock->m_vecPresetGroupBoxes;
    const int a = m_pComboA->currentIndex();
    const int b = m_pComboB->currentIndex();
    if (a < 0 || b < 0 || a >= tiles.size() || b >= tiles.size())
        return;
    CPostProcessing *chainA = tiles[a]->m_pPostProcessing;
    CPostProcessing *chainB = tiles[b]->m_pPostProcessing;
    CPostProcessing combined;
    // Whether each preview tile reads its chain from the file: one too large
    // for a file shows nothing, as it always did.
    bool bFileHoldsIt[2] = {true, true};
    int i = 0;
    for (auto [chain, path] : {std::pair{chainA, TempPathA()}, std::pair{chainB, TempPathB()}}) {
        const bool bWritten = chain->ToSettings(path);
        bFileHoldsIt[i++] = bWritten || !chain->FitsPresetFile();
        if (bWritten) {
            combined.FromSettings(path);
            continue;
        }
        // A chain not written (edits too large for a file, or no room on the
        // disk) is taken as it is in memory; no file of an earlier choice may
        // stand in for it.
        QFile::remove(path);
        combined.m_vecOperators += chain->m_vecOperators;
    }
    ShowPreset(m_pTileA, TempPathA(), *chainA, bFileHoldsIt[0]);
    ShowPreset(m_pTileB, TempPathB(), *chainB, bFileHoldsIt[1]);
    QFile::remove(m_sNewPresetPath);
    combined.SetDisplayName(chainA->GetDisplayName() + QStringLiteral(" + ") + chainB->GetDisplayName());
    combined.SetCategory(QStringLiteral("user"));
    // A result too large for its file is not written; confirming it says so.
    m_sTooLargeName = combined.GetDisplayName();
    m_iTooLargeSize = combined.SettingsFileSize();
    bool bResultInFile = true;
    if (m_iTooLargeSize <= CPostProcessing::PRESET_FILE_LIMIT) {
        m_iTooLargeSize = 0;
        // Where the disk has no room for it, the tile holds the combination
        // all the same: the confirm stores it or warns, never an empty chain.
        bResultInFile = combined.ToSettings(m_sNewPresetPath);
    }
    ShowPreset(m_pResultTile, m_sNewPresetPath, combined, bResultInFile);
}

void HDRPresetCombineWindow::confirmClicked()
{
    // A choice whose file could not be written (a full disk) is made again
    // before anything is named or stored: with room now, its file is there.
    if (!QFileInfo::exists(m_sNewPresetPath))
        presetSelected(-1);
    // Nothing to name: the window stays open for another choice.
    if (m_iTooLargeSize > 0) {
        HDRPresetGroupBox::WarnTooLarge(this, m_sTooLargeName, m_iTooLargeSize);
        return;
    }
    CPostProcessing *result = m_pResultTile->m_pPostProcessing;
    HDRInputDialog dialog(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                          result->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (HDRDialogSeams::Exec(dialog) != 1)
        return;
    // The name counts too; the file keeps the last one that fitted.
    const QString previous = result->m_strDisplayName;
    result->SetDisplayName(dialog.textValue());
    if (!HDRPresetGroupBox::FitsOrWarn(this, *result)) {
        result->SetDisplayName(previous);
        return;
    }
    // A write that failed adds no tile: the window keeps the choice to try again.
    if (!result->ToSettings()) {
        HDRPresetGroupBox::WarnNotWritten(this, windowTitle(), result->m_strSettingsPath);
        return;
    }
    m_bConfirmed = true;
    close();
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->HandleStatisticValue(QStringLiteral("m_iPresetCreated"), 1);
    m_pPresetsDock->createNewPresetFromFilePath(m_sNewPresetPath);
}

void HDRPresetCombineWindow::cancelClicked()
{
    close();
}

void HDRPresetCombineWindow::done(int r)
{
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(g_pInfoDockWidget->SavedText());
    QFile::remove(TempPathA());
    QFile::remove(TempPathB());
    if (!m_bConfirmed)
        QFile::remove(m_sNewPresetPath);
    HDRInfoDialog::done(r);
}

void HDRPresetCombineWindow::tabChanged(int index)
{
    if (!g_pInfoDockWidget)
        return;
    if (index == 0)
        g_pInfoDockWidget->UpdateText(tr("HDRPresetCombineWindow Addition"));
    if (InfoBrowser())
        InfoBrowser()->setHtml(g_pInfoDockWidget->TextBrowser()->toHtml());
}
