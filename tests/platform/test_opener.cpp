// Opening files with another program: how an identifier becomes a program
// and its arguments (a path, a name on PATH, a desktop entry's Exec line),
// a real start that hands the names over untouched, and the private folder
// a hand-over writes into.

#include "platform/opener.h"
#include "platform/paths.h"
#include "platform/privatefolder.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using CEnvironment = testsupport::ScopedEnvironment;

void WriteFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder with programs on PATH and desktop entries in its data folder.
class OpenerTest : public ::testing::Test
{
protected:
    OpenerTest()
        : m_Path("PATH", (m_Dir.path() + QStringLiteral("/bin")).toLocal8Bit())
        , m_DataHome("XDG_DATA_HOME", (m_Dir.path() + QStringLiteral("/share")).toLocal8Bit())
        , m_DataDirs("XDG_DATA_DIRS", (m_Dir.path() + QStringLiteral("/none")).toLocal8Bit())
    {
        QDir().mkpath(Bin());
        QDir().mkpath(Applications());
    }

    QString Bin() const { return m_Dir.path() + QStringLiteral("/bin"); }
    QString Applications() const { return m_Dir.path() + QStringLiteral("/share/applications"); }
    QString Program(const char *name) { return Bin() + QLatin1Char('/') + QLatin1String(name); }
    void AddProgram(const char *name) { WriteFile(Program(name), "#!/bin/sh\n", true); }
    void AddEntry(const char *id, const QByteArray &body)
    {
        WriteFile(Applications() + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".desktop"), body);
    }

    QTemporaryDir m_Dir;
    CEnvironment m_Path;
    CEnvironment m_DataHome;
    CEnvironment m_DataDirs;
};

// What a script wrote into a named pipe: each argument ended by a NUL, its
// own path first. Waits for the script, not for a fixed time.
QStringList ReadRecordedArguments(const QString &fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray bytes;
    bool wroteSomething = false;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        // A generous bound only so that a broken start fails instead of hanging.
        if (::poll(&wait, 1, 60000) <= 0)
            break;
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, n);
            wroteSomething = true;
        } else if (n == 0 && wroteSomething) {
            break;
        } else if (n < 0 && errno != EAGAIN) {
            break;
        }
    }
    ::close(fd);
    QStringList arguments = QString::fromUtf8(bytes).split(QChar(0));
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

// A program that records its arguments into the pipe.
QByteArray RecorderScript(const QString &fifo)
{
    return "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > '" + QFile::encodeName(fifo) + "'\n";
}

} // namespace

TEST(DesktopExec, SplitsOnBlanksAndKeepsQuotedTextWhole)
{
    const struct
    {
        const char *exec;
        QStringList arguments;
    } cases[] = {
        {"viewer --open %f", {"viewer", "--open", "%f"}},
        {"  viewer\t a   b  ", {"viewer", "a", "b"}},
        {"\"/opt/My Viewer/run\" %U", {"/opt/My Viewer/run", "%U"}},
        {R"(viewer "a \"b\" \$x \`y\` \\z")", {"viewer", R"(a "b" $x `y` \z)"}},
        {R"(viewer --name="two words")", {"viewer", "--name=two words"}},
        {"viewer \"\"", {"viewer", ""}},
        {"viewer \"unterminated", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PL_SplitDesktopExec(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
}

TEST_F(OpenerTest, AnIdentifierBecomesAProgramWithTheFilesAsArguments)
{
    AddProgram("viewer");
    WriteFile(Program("notexecutable"), "#!/bin/sh\n");
    AddEntry("org.example.Single", "[Desktop Entry]\nName=Single\nExec=viewer --open %f\n");
    AddEntry("org.example.List", "[Desktop Entry]\nExec=viewer %F --end\n");
    AddEntry("org.example.Bare", "[Desktop Entry]\nExec=\"" + Program("viewer").toUtf8() + "\" -x\n");
    AddEntry("org.example.Codes",
             "[Other]\nExec=wrong\n[Desktop Entry]\nName=Codes\nIcon=pic\nExec=viewer %i %c 100%% %k --file=%u\n");
    AddEntry("org.example.Missing", "[Desktop Entry]\nExec=nosuchprogram %f\n");
    AddEntry("org.example.NoExec", "[Desktop Entry]\nName=Nothing\n");
    const QString viewer = Program("viewer");
    const QString codesEntry = Applications() + QStringLiteral("/org.example.Codes.desktop");
    const QStringList files{"/tmp/a b.tiff", "/tmp/c\"$(x).tiff"};

    const struct
    {
        QString identifier;
        QList<SOpenerCommand> commands;
    } cases[] = {
        {viewer, {{viewer, files}}},
        {"viewer", {{viewer, files}}},
        {"org.example.Single", {{viewer, {"--open", files[0]}}, {viewer, {"--open", files[1]}}}},
        {"org.example.Single.desktop", {{viewer, {"--open", files[0]}}, {viewer, {"--open", files[1]}}}},
        {"org.example.List", {{viewer, {files[0], files[1], "--end"}}}},
        // An entry without a file code still gets the files.
        {"org.example.Bare", {{viewer, {"-x", files[0], files[1]}}}},
        {"org.example.Codes", {{viewer, {"--icon", "pic", "Codes", "100%", codesEntry, "--file=" + files[0]}},
                               {viewer, {"--icon", "pic", "Codes", "100%", codesEntry, "--file=" + files[1]}}}},
        // Nothing that can be started.
        {"org.example.Missing", {}},
        {"org.example.NoExec", {}},
        {"org.example.Unknown", {}},
        {Program("notexecutable"), {}},
        {m_Dir.path(), {}},
        {"bin/viewer", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        const QList<SOpenerCommand> commands = PL_OpenerCommands(c.identifier, files);
        ASSERT_EQ(commands.size(), c.commands.size());
        for (qsizetype i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].m_strProgram, c.commands[i].m_strProgram);
            EXPECT_EQ(commands[i].m_lArguments, c.commands[i].m_lArguments);
        }
    }
    EXPECT_FALSE(PL_OpenWithApplication(QStringLiteral("org.example.Unknown"), files));
}

TEST_F(OpenerTest, AStartedProgramGetsEachNameAsOneArgumentUntouched)
{
    const QString fifo = m_Dir.path() + QStringLiteral("/arguments");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString script = m_Dir.path() + QStringLiteral("/Mein Programm");
    WriteFile(script, RecorderScript(fifo), true);
    AddEntry("org.example.Recorder", "[Desktop Entry]\nExec=\"" + script.toUtf8() + "\" --open %f\n");
    const QString probe = m_Dir.path() + QStringLiteral("/x");
    const QString picture = m_Dir.path() + QStringLiteral("/a\"$(touch ") + probe + QStringLiteral(")\" `touch ") +
                            probe + QStringLiteral("` Grüße <1> & Co.tiff");

    const struct
    {
        QString identifier;
        QStringList recorded;
    } cases[] = {
        {script, {script, picture}},
        {"org.example.Recorder", {script, "--open", picture}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        ASSERT_TRUE(PL_OpenWithApplication(c.identifier, {picture}));
        EXPECT_EQ(ReadRecordedArguments(fifo), c.recorded);
    }
    EXPECT_FALSE(QFileInfo::exists(probe));
}

TEST_F(OpenerTest, EachFieldCodeHandsEveryFileOverOnce)
{
    AddProgram("viewer");
    const QString viewer = Program("viewer");
    const QStringList files{"/tmp/a.tiff", "/tmp/b c.tiff"};
    const QString a = files[0];
    const QString b = files[1];
    const QString entryPath = Applications() + QStringLiteral("/org.example.Code.desktop");
    const struct
    {
        const char *arguments;
        QList<QStringList> commands; // the arguments of each started command
    } cases[] = {
        {"%f", {{a}, {b}}},
        {"%u", {{a}, {b}}},
        {"%F", {{a, b}}},
        {"%U", {{a, b}}},
        {"--file=%f", {{"--file=" + a}, {"--file=" + b}}},
        {"--file=%u", {{"--file=" + a}, {"--file=" + b}}},
        // More than one file code: the list wins, the single code stands for nothing.
        {"%f %U", {{a, b}}},
        {"%u %F", {{a, b}}},
        // Codes that name no file: the files follow the entry's arguments.
        {"%i", {{"--icon", "pic", a, b}}},
        {"%c", {{"Named", a, b}}},
        {"%k", {{entryPath, a, b}}},
        {"%%", {{"%", a, b}}},
        {"100%%f", {{"100%f", a, b}}},
        {"%%u%%", {{"%u%", a, b}}},
        {"50%", {{"50%", a, b}}},
        // Deprecated and unknown codes are removed.
        {"%d", {{a, b}}},
        {"%D", {{a, b}}},
        {"%n", {{a, b}}},
        {"%N", {{a, b}}},
        {"%v", {{a, b}}},
        {"%m", {{a, b}}},
        {"%x", {{a, b}}},
        {"-v%d", {{"-v", a, b}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        AddEntry("org.example.Code",
                 "[Desktop Entry]\nName=Named\nIcon=pic\nExec=viewer " + QByteArray(c.arguments) + "\n");
        const QList<SOpenerCommand> commands = PL_OpenerCommands(QStringLiteral("org.example.Code"), files);
        ASSERT_EQ(commands.size(), c.commands.size());
        for (qsizetype i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].m_strProgram, viewer);
            EXPECT_EQ(commands[i].m_lArguments, c.commands[i]);
        }
    }
}

TEST_F(OpenerTest, NoExecLinePutsAHostileNameIntoAShellsText)
{
    const QString fifo = m_Dir.path() + QStringLiteral("/arguments");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(Program("rec"), RecorderScript(fifo), true);
    // The shells and tools the lines and names use, on the test's PATH; "myshell" is a shell by another name.
    const struct
    {
        const char *name;
        const char *tool;
    } tools[] = {{"sh", "sh"}, {"bash", "bash"}, {"env", "env"}, {"touch", "touch"}, {"myshell", "sh"}};
    for (const auto &t : tools) {
        const QString path =
            QStandardPaths::findExecutable(QLatin1String(t.tool), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        ASSERT_FALSE(path.isEmpty()) << t.tool;
        ASSERT_TRUE(QFile::link(path, Program(t.name)));
    }
    const QString marker = m_Dir.path() + QStringLiteral("/marker");
    const QString dir = m_Dir.path() + QLatin1Char('/');
    const QStringList names{
        dir + "$(touch " + marker + ").jpg",
        dir + "`touch " + marker + "`.jpg",
        dir + "a; touch " + marker + "; .jpg",
        dir + "a && touch " + marker + " && .jpg",
        dir + "a\"; touch " + marker + "; \".jpg",
        dir + "a'; touch " + marker + "; '.jpg",
        dir + "a\ntouch " + marker + "\n.jpg",
    };
    const QString NAME = QStringLiteral("<name>");
    const struct
    {
        const char *exec;
        QStringList recorded; // after the recorder's path; empty when the entry is refused
    } lines[] = {
        // A name pasted into a shell's text, however the shell is reached.
        {R"(sh -c "rec %f")", {}},
        {R"(sh -c "rec \"%u\"")", {}},
        {R"(bash -c rec;%f)", {}},
        {R"(/bin/sh -ec rec;%f)", {}},
        {R"(env sh -c "rec %F")", {}},
        {R"(env LC_ALL=C bash -lc rec\s%U)", {}},
        {R"(myshell -c rec;%u)", {}},
        // Even a name as the shell's own argument: the rule has no exceptions to get wrong.
        {R"(sh -c "rec \"\$1\"" sh %f)", {}},
        // A field code in quotes, for any program.
        {R"(rec "--name=%f")", {}},
        {R"(rec --name="%u")", {}},
        {R"(rec "%F")", {}},
        {R"(rec "x%"f)", {}},
        // Names as whole arguments of their own.
        {"rec --open %f", {"--open", NAME}},
        {"rec %U", {NAME}},
        {"rec --file=%u", {"--file=" + NAME}},
        {R"(rec "two words" %f)", {"two words", NAME}},
        // A shell entry without field codes gets the files as its positional arguments.
        {R"(sh -c "rec \"\$@\"" sh)", {NAME}},
    };
    for (const auto &line : lines) {
        AddEntry("org.example.Line", "[Desktop Entry]\nExec=" + QByteArray(line.exec) + "\n");
        for (const QString &name : names) {
            SCOPED_TRACE(std::string(line.exec) + " / " + name.toStdString());
            const bool started = PL_OpenWithApplication(QStringLiteral("org.example.Line"), {name});
            EXPECT_EQ(started, !line.recorded.isEmpty());
            if (!started)
                continue;
            // Read also after a start that should not have been, so that its shell has run.
            const QStringList recorded = ReadRecordedArguments(fifo);
            QStringList expected{Program("rec")};
            for (const QString &argument : line.recorded)
                expected << QString(argument).replace(NAME, name);
            if (!line.recorded.isEmpty())
                EXPECT_EQ(recorded.join(" | ").toStdString(), expected.join(" | ").toStdString());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}

class PrivateFolderTest : public ::testing::Test
{
protected:
    PrivateFolderTest()
        : m_Temp("TMPDIR", (m_Dir.path() + QStringLiteral("/tmp")).toLocal8Bit())
        , m_Runtime("XDG_RUNTIME_DIR", (m_Dir.path() + QStringLiteral("/run")).toLocal8Bit())
    {
        QDir().mkpath(m_Dir.path() + QStringLiteral("/tmp"));
        QDir().mkpath(m_Dir.path() + QStringLiteral("/run"));
    }

    QString InTemp() const { return m_Dir.path() + QStringLiteral("/tmp/Export/"); }
    QString InRuntime() const { return m_Dir.path() + QStringLiteral("/run/Export/"); }

    QTemporaryDir m_Dir;
    testsupport::TempHome m_Home;
    CEnvironment m_Temp;
    CEnvironment m_Runtime;
};

TEST_F(PrivateFolderTest, AMissingFolderIsMadeForThisUserAlone)
{
    EXPECT_EQ(PL_PrivateFolder(QStringLiteral("Export")), InTemp());
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(InTemp()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Found again as it is.
    EXPECT_EQ(PL_PrivateFolder(QStringLiteral("Export")), InTemp());
}

TEST_F(PrivateFolderTest, ALinkOrAFileInItsPlaceIsPassedOverAndLeftAlone)
{
    const QString victim = m_Dir.path() + QStringLiteral("/victim");
    QDir().mkpath(victim);
    WriteFile(victim + QStringLiteral("/a.tif"), "mine");
    const struct
    {
        const char *what;
        bool link;
    } cases[] = {{"a link to another folder", true}, {"a file", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_Dir.path() + QStringLiteral("/tmp/Export"));
        if (c.link)
            ASSERT_TRUE(QFile::link(victim, m_Dir.path() + QStringLiteral("/tmp/Export")));
        else
            WriteFile(m_Dir.path() + QStringLiteral("/tmp/Export"), "in the way");
        EXPECT_EQ(PL_PrivateFolder(QStringLiteral("Export")), InRuntime());
    }
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/a.tif")));

    // Without a runtime folder: the user data folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PL_PrivateFolder(QStringLiteral("Export")), PL_UserDataFolder() + QStringLiteral("/Export/"));
}
