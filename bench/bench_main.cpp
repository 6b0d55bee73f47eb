// Speed measurements of the engine's kernels and of the interface's picture
// hand-over: varnelo_bench --help lists the options.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Pixmaps need a GUI application; the measurements need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
