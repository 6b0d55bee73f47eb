// The interface language reaches Qt's own dialogs too: after the installer
// switch stored a language, a file dialog's labels and buttons speak it.
#include "app/startup.h"

#include "model/options.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

// Each case runs in a TempHome of its own and ends by removing its translators and destroying the
// options object, so the language one case stores cannot reach the next.
TEST(Language, QtsOwnFileDialogSpeaksTheStoredLanguage)
{
    // Each switch argument is paired with the German or English texts that Qt's own save dialog
    // shows for its file-name label and its Cancel button; the ampersand marks the mnemonic and is
    // part of the label text.
    const struct
    {
        const char *switchArgument;
        const char *fileNameLabel;
        const char *cancel;
    } cases[] = {
        {"-Lang_DE", "Datei&name:", "Abbrechen"},
        {"-Lang_EN", "File &name:", "Cancel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.switchArgument);
        testsupport::TempHome home;
        // The switch must succeed before the options are initialised, so the stored language is
        // there to be read; the translators are installed before the dialog is built, whose labels
        // take their text when it is made.
        ASSERT_TRUE(HandleInstallerSwitch({"varnelo", "-InitializeAndExit", QLatin1String(c.switchArgument)}));
        COptions *options = COptions::getInstance();
        options->init();
        options->InstallTranslators();
        {
            QFileDialog dialog(nullptr, QStringLiteral("Ergebnisbild speichern"));
            // Only Qt's own widget dialog has a child label named fileNameLabel and a
            // QDialogButtonBox to look up, so the native dialog is turned off.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            const auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromUtf8(c.fileNameLabel));
            const auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        }
        QCoreApplication::removeTranslator(&options->m_QtTranslator);
        QCoreApplication::removeTranslator(&options->m_Translator);
        COptions::destroy();
    }
}
