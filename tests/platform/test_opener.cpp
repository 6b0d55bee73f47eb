// Opening files with another program: how an identifier becomes a program
// and its arguments (a path, a name on PATH, a desktop entry's Exec line),
// a real start that hands the names over untouched, and the private folder
// a hand-over writes into.

#include "platform/coderunners.h"
#include "platform/opener.h"
#include "platform/paths.h"
#include "platform/privatefolder.h"
#include "tests/support/testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>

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

// A program that records its arguments into a file of its own in the folder,
// "<pid>.args": each argument ended by a NUL, its own path first. An empty
// "<pid>" follows once that is written whole. Shell built-ins only, as the
// tests' PATH holds little.
QByteArray RecorderScript(const QString &folder)
{
    return "#!/bin/sh\nd='" + QFile::encodeName(folder) +
           "'\nprintf '%s\\0' \"$0\" \"$@\" > \"$d/$$.args\" && : > \"$d/$$\"\n";
}

// The arguments of a record in the folder, waiting for one no longer than the
// deadline, so that a start that records nothing fails instead of hanging.
// Every finished record is removed.
QStringList TakeRecordedArguments(const QString &folder, const QDeadlineTimer &deadline)
{
    const QDir dir(folder);
    const auto finished = [&dir] { return dir.entryList({QStringLiteral("*[0-9]")}, QDir::Files); };
    QStringList records = finished();
    while (records.isEmpty() && !deadline.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        records = finished();
    }
    QByteArray bytes;
    QFile first(dir.filePath(records.value(0) + QStringLiteral(".args")));
    if (!records.isEmpty() && first.open(QIODevice::ReadOnly))
        bytes = first.readAll();
    for (const QString &record : records) {
        QFile::remove(dir.filePath(record));
        QFile::remove(dir.filePath(record + QStringLiteral(".args")));
    }
    QStringList arguments = QString::fromUtf8(bytes).split(QChar(0));
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

// A generous bound for all the waits of one test together, only so that a
// broken start fails instead of hanging.
constexpr std::chrono::seconds RECORD_WAIT{60};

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
        QDir().mkpath(Records());
    }

    QString Bin() const { return m_Dir.path() + QStringLiteral("/bin"); }
    QString Records() const { return m_Dir.path() + QStringLiteral("/records"); }
    QString Applications() const { return m_Dir.path() + QStringLiteral("/share/applications"); }
    QString Program(const QString &name) { return Bin() + QLatin1Char('/') + name; }
    void AddProgram(const QString &name) { WriteFile(Program(name), "#!/bin/sh\n", true); }
    void AddEntry(const char *id, const QByteArray &body)
    {
        WriteFile(Applications() + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".desktop"), body);
    }

    QString Marker() const { return m_Dir.path() + QStringLiteral("/marker"); }

    // A program on PATH, "rec" unless named otherwise, that records its arguments.
    void AddRecorder(const QString &name = QStringLiteral("rec"))
    {
        WriteFile(Program(name), RecorderScript(Records()), true);
    }

    // A program on PATH named name that runs the system's tool, else standIn:
    // a script of the folder's own, as a link would lead a write through it
    // to the system's file.
    void AddTool(const char *name, const char *tool, const char *standIn = nullptr)
    {
        const QStringList system{QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
        QString path = QStandardPaths::findExecutable(QLatin1String(tool), system);
        if (path.isEmpty() && standIn)
            path = QStandardPaths::findExecutable(QLatin1String(standIn), system);
        ASSERT_FALSE(path.isEmpty()) << tool;
        WriteFile(Program(name), "#!/bin/sh\nexec '" + QFile::encodeName(path) + "' \"$@\"\n", true);
    }

    // Names that run "touch" on the marker when a shell reads them as code.
    QStringList HostileNames() const
    {
        const QString dir = m_Dir.path() + QLatin1Char('/');
        const QString touch = QStringLiteral("touch ") + Marker();
        return {
            dir + "$(" + touch + ").jpg",
            dir + "`" + touch + "`.jpg",
            dir + "a; " + touch + "; .jpg",
            dir + "a && " + touch + " && .jpg",
            dir + "a\"; " + touch + "; \".jpg",
            dir + "a'; " + touch + "; '.jpg",
            dir + "a\n" + touch + "\n.jpg",
        };
    }

    // An Exec line and the arguments the recorder named m_strProgram gets
    // from it after its own path, with placeholder standing for the file;
    // none when it is refused. m_strName is the entry's Name, if any.
    struct SLine
    {
        QString m_strExec;
        QStringList m_lRecorded;
        QString m_strProgram = QStringLiteral("rec");
        QString m_strName = QString();
    };

    // Opens each name through an entry with each line: a refused entry starts
    // nothing and says why in the log, a started one hands the recorder
    // exactly its arguments, and no name ever runs as code.
    void ExpectHandOvers(const QList<SLine> &lines, const QStringList &names, const QString &placeholder)
    {
        const QDeadlineTimer deadline(RECORD_WAIT);
        for (const SLine &line : lines) {
            const QByteArray nameKey =
                line.m_strName.isNull() ? QByteArray() : "Name=" + line.m_strName.toUtf8() + "\n";
            AddEntry("org.example.Line", "[Desktop Entry]\n" + nameKey + "Exec=" + line.m_strExec.toUtf8() + "\n");
            for (const QString &name : names) {
                SCOPED_TRACE((line.m_strExec + QStringLiteral(" / ") + name).toStdString());
                testsupport::LogCapture log;
                const bool started = PL_OpenWithApplication(QStringLiteral("org.example.Line"), {name});
                if (line.m_lRecorded.isEmpty()) {
                    // A start is the fault itself; what it runs is not waited for.
                    EXPECT_FALSE(started);
                    EXPECT_TRUE(log.contains("Refused")) << log.text();
                    continue;
                }
                EXPECT_TRUE(started);
                if (!started)
                    continue;
                QStringList expected{Program(line.m_strProgram)};
                for (const QString &argument : line.m_lRecorded)
                    expected << QString(argument).replace(placeholder, name);
                EXPECT_EQ(TakeRecordedArguments(Records(), deadline).join(" | ").toStdString(),
                          expected.join(" | ").toStdString());
            }
        }
        EXPECT_FALSE(QFileInfo::exists(Marker()));
    }

    QTemporaryDir m_Dir;
    CEnvironment m_Path;
    CEnvironment m_DataHome;
    CEnvironment m_DataDirs;
};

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
    const QString script = m_Dir.path() + QStringLiteral("/Mein Programm");
    WriteFile(script, RecorderScript(Records()), true);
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
    const QDeadlineTimer deadline(RECORD_WAIT);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        ASSERT_TRUE(PL_OpenWithApplication(c.identifier, {picture}));
        EXPECT_EQ(TakeRecordedArguments(Records(), deadline), c.recorded);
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
    AddRecorder();
    // The shells and tools the lines and names use; "myshell" is a shell by another name.
    for (const char *tool : {"sh", "bash", "env", "touch"})
        AddTool(tool, tool);
    ASSERT_TRUE(QFile::link(Program("sh"), Program("myshell")));
    const QString NAME = QStringLiteral("<name>");
    ExpectHandOvers(
        {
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
            // Nor without a field code, where the files follow the shell's text as its arguments.
            {R"(sh -c "rec \"\$@\"" sh)", {}},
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
        },
        HostileNames(), NAME);
}

TEST_F(OpenerTest, NoShellInterpreterOrCommandRunnerGetsCommandText)
{
    AddRecorder();
    for (const char *tool : {"sh", "bash", "env", "nice", "touch", "script", "flock"})
        AddTool(tool, tool);
    // An interpreter this machine lacks, and su, which would ask for a password, by name only.
    for (const char *tool : {"python3", "perl", "node"})
        AddTool(tool, tool, "true");
    AddTool("su", "true");
    const CEnvironment shellVariable("OPENER_TEST_SHELL", "sh");
    const QString NAME = QStringLiteral("<name>");
    const QString dir = m_Dir.path();
    // Code for the interpreters below that touches the marker.
    const QString touch = QStringLiteral("touch ") + Marker();
    const QStringList names = HostileNames() + QStringList{
        dir + "/x');__import__('os').system('" + touch + "');('.jpg",
        dir + "/x');require('child_process').execSync('" + touch + "');('.jpg",
        dir + "/x));system(q(" + touch + "));(q(.jpg",
    };
    ExpectHandOvers(
        {
            // A shell reached through env's split string, cut as env cuts it.
            {R"(env -S "sh -c" %f)", {}},
            {R"(env "-Ssh -c" %f)", {}},
            {R"(env -Ssh\_-c %f)", {}},
            {R"(env -S sh\_-c %f)", {}},
            {R"(env --split-string="sh -c" %f)", {}},
            {R"(env --sp "bash -c" %f)", {}},
            {R"(env -iS"sh -c" %f)", {}},
            {R"(env -S"-i 'sh' -c" %f)", {}},
            {R"(env -S${OPENER_TEST_SHELL}\_-c %f)", {}},
            {R"(nice env -S "env -S 'sh\\_-c'" %f)", {}},
            // A name that env would cut into arguments.
            {R"(env -Srec\_%f)", {}},
            // Command text and no field code: the first file becomes the text.
            {"sh -c", {}},
            {"bash -lc", {}},
            {"python3 -c", {}},
            {"perl -e", {}},
            // Programs that hand an argument to a shell.
            {"script -qc %f /dev/null", {}},
            {"flock " + dir + " -c %f", {}},
            {"su -c %f root", {}},
            // A field code inside an interpreter's code.
            {R"(python3 -c print('%f'))", {}},
            {R"(perl -e 'print(q(%f))')", {}},
            {R"(perl -e print(q(%f)))", {}},
            {R"(node -e console.log('%f'))", {}},
            // Other programs keep their names as whole arguments, through env and wrappers too.
            {R"(env -S "rec --open" %f)", {"--open", NAME}},
            {"nice env LC_ALL=C rec -c %f", {"-c", NAME}},
        },
        names, NAME);
}

TEST_F(OpenerTest, ARunnersOwnOptionsEndAtItsFirstOperand)
{
    // Recorders by the runners' names: a line let through hands them the names as they are.
    for (const char *runner : {"bash", "perl", "ruby", "python3"})
        AddRecorder(runner);
    const QString NAME = QStringLiteral("<name>");
    ExpectHandOvers(
        {
            // Options after the script are the script's own.
            {"bash run.sh -fullscreen %f", {"run.sh", "-fullscreen", NAME}, "bash"},
            {"perl tool.pl -verbose %f", {"tool.pl", "-verbose", NAME}, "perl"},
            {"ruby app.rb -debug %f", {"app.rb", "-debug", NAME}, "ruby"},
            {"python3 app.py -c conf %f", {"app.py", "-c", "conf", NAME}, "python3"},
            // The value of a runner's own option is no script: its options go on after it.
            {"bash -o posix -l run.sh -c %f", {"-o", "posix", "-l", "run.sh", "-c", NAME}, "bash"},
            {"bash +O extglob -- run.sh -c %f", {"+O", "extglob", "--", "run.sh", "-c", NAME}, "bash"},
            {"python3 -W ignore -X dev -u app.py -c %f", {"-W", "ignore", "-X", "dev", "-u", "app.py", "-c", NAME},
             "python3"},
            // -m runs a module with the rest as its arguments.
            {"python3 -Wignore -m tool -c %f", {"-Wignore", "-m", "tool", "-c", NAME}, "python3"},
            {"perl -I lib -Ilib2 -w tool.pl -e %f", {"-I", "lib", "-Ilib2", "-w", "tool.pl", "-e", NAME}, "perl"},
            {"ruby -r json -I lib app.rb -e %f", {"-r", "json", "-I", "lib", "app.rb", "-e", NAME}, "ruby"},
            // So a command-text option after such a value is still the runner's own.
            {"bash -o posix -c rec %f", {}},
            {"bash -O extglob -lc rec %f", {}},
            {"bash +O extglob +c rec %f", {}},
            {"bash --rcfile rc -c rec", {}},
            {"python3 -W ignore -c print() %f", {}},
            {"python3 -X dev -Wignore -c print()", {}},
            {"perl -I lib -e print %f", {}},
            {"ruby -r json -e puts %f", {}},
            // Where a word's role is not certain the line is refused: a value
            // letter inside a cluster ("bash -oc posix text" runs text), an
            // option the runner's row does not name, a file where the runner
            // reads its options, the files after its options.
            {"bash -oc posix rec %f", {}},
            {"python3 -Q new app.py %f", {}},
            {"bash %f", {}},
            {"python3 -%f app.py", {}},
            {"perl", {}},
            // perl reads on after a blank in a value ("-i.bak -e text" is two options).
            {R"(perl "-i.bak -e print" tool.pl %f)", {}},
            {"perl -i%f tool.pl", {}},
        },
        HostileNames() + QStringList{m_Dir.path() + "/x -e system('touch " + Marker() + "') .jpg"}, NAME);
}

TEST_F(OpenerTest, TheLineIsJudgedWithTheCodesThatAreNoFilesFilledIn)
{
    AddRecorder();
    for (const char *tool : {"sh", "bash", "env", "touch"})
        AddTool(tool, tool);
    AddTool("python3", "python3", "true");
    const QString NAME = QStringLiteral("<name>");
    const QString touch = QStringLiteral("touch ") + Marker();
    const QStringList names =
        HostileNames() + QStringList{m_Dir.path() + "/x');__import__('os').system('" + touch + "');('.jpg"};
    ExpectHandOvers(
        {
            // Deprecated and unknown codes stand for nothing.
            {"s%dh -c %f", {}},
            {"sh -%dc %f", {}},
            {"ba%xsh -l%mc %f", {}},
            {R"(python3 -%vc print('%f'))", {}},
            // %c is the entry's name.
            {"%c -c %f", {}, "rec", "sh"},
            {"sh %c %f", {}, "rec", "-c"},
            {"env %c %f", {}, "rec", "-Ssh -c"},
            // Other programs get the filled-in words.
            {"rec %c %f", {"-c", NAME}, "rec", "-c"},
            {"rec -%dc %f", {"-c", NAME}},
        },
        names, NAME);
}

TEST_F(OpenerTest, NoFileReachesAnOperandThatRunsAsACommand)
{
    AddRecorder();
    // The tools this machine has, so that a line let through would show.
    for (const char *tool : {"sh", "touch", "awk", "mawk", "nawk", "flock"})
        AddTool(tool, tool);
    // Recorders by the names of programs that start a command, to see what they get.
    for (const char *program : {"xterm", "x-terminal-emulator", "gnome-terminal", "watch", "gawk", "sed", "runuser"})
        AddRecorder(program);
    // The others by name only: a line that gives them a file starts nothing.
    for (const char *program : {"tmux", "ssh", "busybox", "urxvt", "konsole", "kitty", "xfce4-terminal"})
        AddProgram(program);
    const QString NAME = QStringLiteral("<name>");
    const QString lock = m_Dir.path() + QStringLiteral("/lock");
    // A name that awk reads as a program that touches the marker.
    const QStringList names = HostileNames() + QStringList{m_Dir.path() + "/x\nBEGIN{system(\"touch " + Marker() +
                                                           "\")}\n#.jpg"};
    ExpectHandOvers(
        {
            // A terminal's command: one word runs through the shell, and the first word is the program.
            {"xterm -e %f", {}},
            {"x-terminal-emulator -e %f", {}},
            {"xterm -e rec%f", {}},
            {"xterm -e", {}},
            {"urxvt -e %f", {}},
            {"konsole -e %f", {}},
            {"gnome-terminal -- %f", {}},
            {"gnome-terminal -e %f", {}},
            {"xfce4-terminal -x %f", {}},
            // A terminal's own words are not known: -e of some takes one word, kitty's operands are the command.
            {"xfce4-terminal -e rec %f", {}},
            {"xterm -T title -e rec %f", {}},
            {"kitty %f", {}},
            {"xterm %f", {}},
            // watch runs its operands through "sh -c" unless -x.
            {"watch %f", {}},
            {"watch rec %f", {}},
            {"watch -n 1 rec %f", {}},
            {"watch -x %f", {}},
            {"watch", {}},
            // tmux's commands take shell commands and expand formats.
            {"tmux new -d %f", {}},
            {"tmux new-session -d rec %f", {}},
            {"tmux split-window %f", {}},
            {"tmux run-shell %f", {}},
            {"tmux -L name new -d %f", {}},
            {"tmux -c %f", {}},
            // ssh's destination and remote command, and its options that start a proxy command.
            {"ssh host %f", {}},
            {"ssh host rec %f", {}},
            {"ssh host -l %f", {}},
            {"ssh -l user %f", {}},
            {"ssh -o %f host", {}},
            // The program text of awk and sed.
            {"awk %f", {}},
            {"mawk %f", {}},
            {"nawk %f", {}},
            {"gawk %f", {}},
            {"awk -- %f", {}},
            {"awk -v x=1 -- %f", {}},
            {"awk -e %f", {}},
            {"gawk -W source=%f", {}},
            {"awk", {}},
            {"sed %f", {}},
            {"sed -n -- %f", {}},
            {"sed -e %f", {}},
            {"sed --expression=%f", {}},
            // busybox's applet, judged as that program.
            {"busybox awk %f", {}},
            {"busybox sh -c %f", {}},
            {"busybox %f", {}},
            // The command after flock's lock file, the shell arguments after runuser's user.
            {"flock " + lock + " %f", {}},
            {"runuser user -- %f", {}},
            {"runuser user -- -c rec %f", {}},
            // A file as an argument of the command's program, or as a file to read, is handed over.
            {"xterm -e rec %f", {"-e", "rec", NAME}, "xterm"},
            {"x-terminal-emulator -e rec --open %f", {"-e", "rec", "--open", NAME}, "x-terminal-emulator"},
            {"gnome-terminal -- rec %f", {"--", "rec", NAME}, "gnome-terminal"},
            {"watch -x rec %f", {"-x", "rec", NAME}, "watch"},
            {R"(gawk "{ print }" %f)", {"{ print }", NAME}, "gawk"},
            {"gawk -f prog.awk -- %f", {"-f", "prog.awk", "--", NAME}, "gawk"},
            {"sed -n -e p -- %f", {"-n", "-e", "p", "--", NAME}, "sed"},
            {"sed p -- %f", {"p", "--", NAME}, "sed"},
            {"runuser -u user -- rec %f", {"-u", "user", "--", "rec", NAME}, "runuser"},
            {"flock " + lock + " rec %f", {NAME}},
        },
        names, NAME);
}

namespace {

// The programs the opener must know, by what they do.
const QStringList OPENER_EXPECTED_RUNNERS = {
    // Shells.
    "sh", "bash", "rbash", "dash", "ash", "posh", "zsh", "ksh", "mksh", "yash", "csh", "tcsh", "fish",
    // Interpreters.
    "python", "pypy", "perl", "ruby", "lua", "luajit", "Rscript", "node", "nodejs", "php", "julia", "expect", "guile",
    // Command runners.
    "script", "flock", "su", "runuser", "watch", "tmux", "ssh", "busybox",
    // Program text as an operand.
    "awk", "gawk", "mawk", "nawk", "sed",
    // Terminal emulators.
    "xterm", "uxterm", "lxterm", "koi8rxterm", "x-terminal-emulator", "urxvt", "urxvtc", "rxvt", "rxvt-unicode",
    "aterm", "mrxvt", "Eterm", "st", "konsole", "alacritty", "gnome-terminal", "mate-terminal", "xfce4-terminal",
    "terminator", "lxterminal", "tilix", "qterminal", "sakura", "terminology", "guake", "kitty", "foot", "footclient",
    "wezterm", "cool-retro-term", "kgx"};

// Lines that let a program run a file or text of the line, made from its
// row: a file where it reads its options or operands, each option that makes
// it run text, each whose value is code, each after which a program follows.
// Without a row, the file alone.
QStringList OpenerRunningForms(const QString &name)
{
    QStringList forms{QStringLiteral("%f")};
    const std::span<const SCodeRunner> runners = PL_CodeRunners();
    const auto runner = std::find_if(runners.begin(), runners.end(),
                                     [&name](const SCodeRunner &row) { return row.m_lNames.contains(name); });
    if (runner == runners.end())
        return forms;
    for (const QString &option : runner->m_lCommandText)
        forms << option + QStringLiteral(" x");
    for (const QString &option : runner->m_lCode)
        forms << option + (runner->m_lAttached.contains(option) ? QStringLiteral("%f") : QStringLiteral(" %f"));
    for (const QString &option : runner->m_lRest)
        forms << option + QStringLiteral(" %f");
    return forms;
}

} // namespace

TEST_F(OpenerTest, EveryProgramOfTheListIsKnownByItsNameAVersionAndALink)
{
    // Every program of the list is expected here, so that each has the rows below.
    for (const SCodeRunner &runner : PL_CodeRunners()) {
        for (const QString &name : runner.m_lNames)
            EXPECT_TRUE(OPENER_EXPECTED_RUNNERS.contains(name)) << "not expected here: " << name.toStdString();
    }
    QList<SLine> lines;
    int links = 0;
    for (const QString &name : OPENER_EXPECTED_RUNNERS) {
        // A stand-in by the name, so that a line let through would start; a link to it named otherwise.
        AddProgram(name);
        const QString link = QStringLiteral("linked") + QString::number(++links);
        ASSERT_TRUE(QFile::link(Program(name), Program(link)));
        for (const QString &program : {name, name + "3.11", name + "5.36", link}) {
            for (const QString &form : OpenerRunningForms(name))
                lines.append({program + QLatin1Char(' ') + form, {}});
        }
    }
    ExpectHandOvers(lines, HostileNames().mid(0, 2), QStringLiteral("<name>"));
}

namespace {

// Each option of the list that makes a program run text of the line, whose
// value is code or names a module, or after which a program and its
// arguments follow, given a file there: written out by hand from the
// programs' manuals rather than made from the list, so that an option the
// list no longer marks lets its own line through.
const char *const OPENER_OPTION_LINES[] = {
    // Shells: -c runs its text.
    "bash -c %f", "rbash -c %f", "dash -c %f", "sh -c %f", "ash -c %f", "posh -c %f", "zsh -c %f", "ksh -c %f",
    "mksh -c %f", "yash -c %f", "csh -c %f", "tcsh -c %f", "fish -c %f", "fish --command=%f", "fish -C %f",
    "fish --init-command %f",
    // Interpreters: their code on the line, and the modules they load.
    "python3 -c %f", "python3 -m %f", "python3 -W %f app.py", "pypy3 -c %f", "pypy3 -m %f",
    "perl -e %f", "perl -E %f", "perl -M%f tool.pl", "perl -m%f tool.pl", "perl -F%f -a tool.pl",
    "ruby -e %f", "ruby -r %f app.rb",
    "lua -e %f", "lua -l %f script.lua", "luajit -e %f", "luajit -l %f script.lua",
    "Rscript -e %f", "Rscript --default-packages=%f script.R",
    "node -e %f", "node --eval %f", "node -p %f", "node --print %f", "node -r %f app.js", "node --require %f app.js",
    "node --import %f app.mjs", "nodejs -e %f",
    "php -r %f", "php -B %f", "php -R %f", "php -E %f", "php -d auto_prepend_file=%f app.php",
    "julia -e %f", "julia --eval %f", "julia -E %f", "julia --print %f",
    "expect -c %f",
    "guile -c %f", "guile -e %f -s script.scm",
    // Command runners: the command they hand a shell, ssh's proxy command.
    "script -c %f", "script --command %f log.txt",
    "flock <dir>/lock -c %f", "flock <dir>/lock --command %f",
    "su -c %f root", "su --command=%f root", "su --session-command %f root", "runuser -c %f user",
    "tmux -c %f",
    "ssh -o ProxyCommand=%f host", "ssh -J %f host",
    // awk's and sed's program text, gawk's extension.
    "awk -e %f data.txt", "gawk --source=%f data.txt", "gawk -W source=%f data.txt", "gawk -l %f data.txt",
    "gawk --load %f data.txt", "sed -e %f", "sed --expression=%f",
    // Terminal emulators: the command line they cut up, the program they start.
    "xterm -e %f", "uxterm -e %f", "lxterm -e %f", "koi8rxterm -e %f", "x-terminal-emulator -e %f", "urxvt -e %f",
    "urxvtc -e %f", "rxvt -e %f", "rxvt-unicode -e %f", "aterm -e %f", "mrxvt -e %f", "Eterm -e %f", "st -e %f",
    "konsole -e %f", "alacritty -e %f", "alacritty --command %f",
    "gnome-terminal -e %f", "gnome-terminal --command=%f", "gnome-terminal -- %f", "gnome-terminal -x %f",
    "gnome-terminal --execute %f",
    "mate-terminal -e %f", "mate-terminal --command=%f", "mate-terminal -x %f", "mate-terminal --execute %f",
    "xfce4-terminal -e %f", "xfce4-terminal --command=%f", "xfce4-terminal -x %f", "xfce4-terminal --execute %f",
    "terminator -e %f", "terminator --command=%f", "terminator -x %f", "terminator --execute %f",
    "lxterminal -e %f", "lxterminal --command=%f", "tilix -e %f", "tilix --command=%f",
    "qterminal -e %f", "qterminal --execute %f", "sakura -e %f", "sakura --execute %f",
    "terminology -e %f", "terminology --exec=%f", "guake -e %f", "guake --execute-command %f"};

// A program's name without a version ending ("python3" is python).
QString OpenerBareName(QString name)
{
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == QLatin1Char('.')))
        name.chop(1);
    return name;
}

// Whether one of the lines gives the option to a program of the row, alone
// or with its value in the same word.
bool OpenerHasOptionLine(const SCodeRunner &runner, const QString &option)
{
    return std::any_of(std::begin(OPENER_OPTION_LINES), std::end(OPENER_OPTION_LINES), [&](const char *line) {
        const QStringList words = QString::fromLatin1(line).split(QLatin1Char(' '));
        if (!runner.m_lNames.contains(OpenerBareName(words.first())))
            return false;
        return std::any_of(words.begin() + 1, words.end(), [&option](const QString &word) {
            return word == option || word.startsWith(option + QLatin1Char('=')) ||
                   (option.size() == 2 && option != QLatin1String("--") && word.startsWith(option));
        });
    });
}

} // namespace

TEST_F(OpenerTest, EveryOptionThatRunsTextCodeOrAProgramIsRefusedWithAFileThere)
{
    // Every such option of the list has its line.
    for (const SCodeRunner &runner : PL_CodeRunners()) {
        for (const QStringList *options : {&runner.m_lCommandText, &runner.m_lCode, &runner.m_lRest}) {
            for (const QString &option : *options)
                EXPECT_TRUE(OpenerHasOptionLine(runner, option))
                    << runner.m_lNames.first().toStdString() << " " << option.toStdString();
        }
    }
    QList<SLine> lines;
    for (const char *text : OPENER_OPTION_LINES) {
        const QString line = QString::fromLatin1(text).replace(QLatin1String("<dir>"), m_Dir.path());
        // A stand-in by the name, so that a line let through would start.
        const QString program = line.section(QLatin1Char(' '), 0, 0);
        if (!QFileInfo::exists(Program(program)))
            AddProgram(program);
        lines.append({line, {}});
    }
    ExpectHandOvers(lines, HostileNames().mid(0, 2), QStringLiteral("<name>"));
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
