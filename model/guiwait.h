#pragma once
// Waiting without freezing the GUI thread: while a load thread or the picture
// decoder works, the GUI thread delivers the progress window's queued updates
// (user input stays queued, as during the progress service's own reports).

class QThread;

class CGuiWait
{
public:
    // How long one wait lasts before events are delivered again.
    static constexpr int SLICE_MS = 10;

    static bool OnGuiThread();
    // Delivers pending events other than user input; nothing off the GUI
    // thread.
    static void DeliverEvents();
    // Returns when the thread has finished.
    static void WaitFor(QThread *thread);
};
